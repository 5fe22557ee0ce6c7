// Standard padded base64, for building test chunks.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orvak::test {

// Packs up to three bytes into 24 bits and writes them as four characters, with "=" for those that
// carry no data. "A" is 0x41, so the group is 0x410000, the first two indexes are 16 and the text
// is "QQ==".
inline std::string encode_base64(std::string_view bytes) {
  static constexpr char alphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t left = bytes.size() - i;
    // Without the step through unsigned char, a byte from 0x80 up could be sign-extended into the
    // higher bits.
    std::uint32_t group = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
    if (left > 1)
      group |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
    if (left > 2) group |= static_cast<unsigned char>(bytes[i + 2]);
    text += alphabet[(group >> 18) & 63];
    text += alphabet[(group >> 12) & 63];
    text += left > 1 ? alphabet[(group >> 6) & 63] : '=';
    text += left > 2 ? alphabet[group & 63] : '=';
  }
  return text;
}

}  // namespace orvak::test
