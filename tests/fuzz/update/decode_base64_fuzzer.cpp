// decode_base64 against a plain reference decoder over the same rules.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "update/base64.hpp"

namespace {

int value_of(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// Collects the 6-bit values up to the first "=", then packs them: every 4 give 3 bytes, a tail
// of 3 gives 2, of 2 gives 1, of 1 gives none.
bool reference(std::string_view text, std::vector<std::uint8_t>& out) {
  std::vector<int> values;
  for (unsigned char c : text) {
    if (c == '=') break;
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    const int v = value_of(c);
    if (v < 0) return false;
    values.push_back(v);
  }
  std::size_t i = 0;
  for (; i + 4 <= values.size(); i += 4) {
    const std::uint32_t g =
        values[i] << 18 | values[i + 1] << 12 | values[i + 2] << 6 | values[i + 3];
    out.push_back(g >> 16 & 0xff);
    out.push_back(g >> 8 & 0xff);
    out.push_back(g & 0xff);
  }
  const std::size_t tail = values.size() - i;
  if (tail >= 2) out.push_back((values[i] << 2 | values[i + 1] >> 4) & 0xff);
  if (tail == 3) out.push_back((values[i + 1] << 4 | values[i + 2] >> 2) & 0xff);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto decoded = orvak::app::decode_base64(text);
  std::vector<std::uint8_t> expected;
  const bool ok = reference(text, expected);
  if (ok != decoded.has_value()) std::abort();
  if (ok && (*decoded != expected || decoded->capacity() < decoded->size())) std::abort();
  return 0;
}
