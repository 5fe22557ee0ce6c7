// decode_base64 against a plain reference decoder over the same rules, on raw input and on
// long runs of the alphabet.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "../base64_text.hpp"
#include "update/base64.hpp"

namespace {

// Collects the 6-bit values up to the first "=", skipping whitespace, then packs them.
bool reference(std::string_view text, std::vector<std::uint8_t>& out) {
  std::vector<int> values;
  for (unsigned char c : text) {
    if (c == '=') break;
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    const int v = orvak::fuzz::base64_value(c);
    if (v < 0) return false;
    values.push_back(v);
  }
  out = orvak::fuzz::pack_base64_values(values);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input = orvak::fuzz::base64_text(data, size);
  const std::string_view text = input;
  const auto decoded = orvak::app::decode_base64(text);
  std::vector<std::uint8_t> expected;
  const bool ok = reference(text, expected);
  if (ok != decoded.has_value()) std::abort();
  if (ok && (*decoded != expected || decoded->capacity() < decoded->size())) std::abort();
  return 0;
}
