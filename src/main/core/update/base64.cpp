#include "update/base64.hpp"

#include <array>

#include "orvak/base64/alphabet.hpp"
#include "orvak/base64/groups.hpp"

namespace orvak::app {

namespace {

constexpr std::int8_t invalid = -1;
constexpr std::int8_t skip = -2;
constexpr std::int8_t end = -3;

constexpr std::array<std::int8_t, 256> make_values() {
  std::array<std::int8_t, 256> values = base64::alphabet_values;
  static_assert(invalid == -1, "the alphabet's table marks outsiders with -1");
  for (char c : {'\t', '\n', '\r', ' '}) values[static_cast<unsigned char>(c)] = skip;
  values['='] = end;
  return values;
}

constexpr std::array<std::int8_t, 256> values = make_values();

}  // namespace

std::optional<std::vector<std::uint8_t>> decode_base64(std::string_view text) {
  std::vector<std::uint8_t> bytes(text.size() / 4 * 3 + 3);
  std::uint8_t* out = bytes.data();
  const auto* in = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t size = text.size();
  std::uint32_t pending = 0;  // only the lowest `bits` bits are meaningful
  int bits = 0;
  std::size_t i = 0;
  while (i < size) {
    // Whole groups of four alphabet characters on a byte boundary, three bytes each: nearly all
    // of a chunk, taken in one run. Anything else goes through the character-by-character rules
    // below until the next byte boundary.
    if (bits == 0 && i + 4 <= size) {
      const std::size_t taken = base64::decode_groups(text.substr(i), out);
      if (taken > 0) {
        out += taken / 4 * 3;
        i += taken;
        continue;
      }
    }
    const std::int8_t value = values[in[i++]];
    if (value >= 0) {
      pending = (pending << 6) | static_cast<std::uint32_t>(value);
      bits += 6;
      if (bits >= 8) {
        bits -= 8;
        *out++ = static_cast<std::uint8_t>(pending >> bits);
        pending &= (1u << bits) - 1;
      }
    } else if (value == skip) {
      continue;
    } else if (value == end) {
      break;
    } else {
      return std::nullopt;
    }
  }
  bytes.resize(static_cast<std::size_t>(out - bytes.data()));
  return bytes;
}

}  // namespace orvak::app
