// parse_ipc_json must give exactly what nlohmann::json::parse gives, for any text.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "ipc_json.hpp"

// Parses each input with nlohmann as the reference and with parse_ipc_json at a lift_from of 1 and
// of 8, and aborts unless both agree on whether it parses and on the value.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto expected = nlohmann::json::parse(text, nullptr, false);
  for (const std::size_t lift_from : {std::size_t{1}, std::size_t{8}}) {
    const auto got = orvak::shell::detail::parse_ipc_json(text, lift_from);
    if (got.is_discarded() != expected.is_discarded()) std::abort();
    if (!expected.is_discarded() && got != expected) std::abort();
  }
  return 0;
}
