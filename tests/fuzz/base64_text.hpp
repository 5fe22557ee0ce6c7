// Fuzz input as base64-like text. Raw fuzz bytes seldom hold the long runs of alphabet
// characters that a decoder's wide path takes, so an input whose first byte is odd is read as
// text of mostly alphabet characters: each later byte below 0xF8 stands for the alphabet
// character of its value modulo 64, the last eight for padding, whitespace and bytes outside the
// alphabet. An even first byte leaves the input as it is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvak::fuzz {

inline std::string base64_text(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || (data[0] & 1) == 0)
    return std::string(reinterpret_cast<const char*>(data), size);
  static constexpr char alphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  static constexpr char others[] = {'=', ' ', '\n', '\r', '\t', '-', '\0', '\x80'};
  std::string text;
  text.reserve(size - 1);
  for (std::size_t i = 1; i < size; ++i) {
    text += data[i] < 0xF8 ? alphabet[data[i] % 64] : others[data[i] - 0xF8];
  }
  return text;
}

// The reference decoders' common part, by the definition: the 6-bit value of an alphabet
// character (-1 for any other byte), and values packed into bytes, every 4 giving 3 bytes, a
// tail of 3 giving 2, of 2 giving 1, of 1 giving none.
inline int base64_value(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

inline std::vector<std::uint8_t> pack_base64_values(const std::vector<int>& values) {
  std::vector<std::uint8_t> out;
  std::size_t i = 0;
  for (; i + 4 <= values.size(); i += 4) {
    const auto g = static_cast<std::uint32_t>(values[i] << 18 | values[i + 1] << 12 |
                                              values[i + 2] << 6 | values[i + 3]);
    out.push_back(static_cast<std::uint8_t>(g >> 16));
    out.push_back(static_cast<std::uint8_t>(g >> 8));
    out.push_back(static_cast<std::uint8_t>(g));
  }
  const std::size_t tail = values.size() - i;
  if (tail >= 2) out.push_back(static_cast<std::uint8_t>(values[i] << 2 | values[i + 1] >> 4));
  if (tail == 3) out.push_back(static_cast<std::uint8_t>(values[i + 1] << 4 | values[i + 2] >> 2));
  return out;
}

}  // namespace orvak::fuzz
