// The stored record text comes from a secret store that other applications write too.
// Whatever it holds, reading it must not crash, and a record that it yields must be valid and
// survive its own serialisation unchanged.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "orvak/signin/record.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orvak::signin;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto record = parse_shared_record(text);
  if (!record) return 0;
  if (record->v() != 1 || !user_id_is_valid(record->user_id()) ||
      !refresh_token_is_valid(record->refresh_token())) {
    std::abort();
  }
  const auto again = parse_shared_record(shared_record_to_json(*record).view());
  if (!again || again->user_id() != record->user_id() ||
      again->refresh_token() != record->refresh_token() ||
      again->updated_at() != record->updated_at()) {
    std::abort();
  }
  return 0;
}
