// A 2xx reply's body is whatever the sign-in service, or whoever stands in its place, sends.
// Reading it must not crash, however deep or long, and a value it yields stays within the
// nesting limit.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

#include "orvak/signin/net.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orvak::signin;
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  const auto reply = read_json_reply(HttpResponse{200, SecretString(body), true});
  if (!reply) return 0;
  std::vector<std::pair<const nlohmann::json*, std::size_t>> pending{{&reply->value(), 0}};
  while (!pending.empty()) {
    const auto [value, depth] = pending.back();
    pending.pop_back();
    if (!value->is_structured()) continue;
    if (depth + 1 > max_reply_depth) std::abort();
    for (const auto& item : *value) pending.emplace_back(&item, depth + 1);
  }
  return 0;
}
