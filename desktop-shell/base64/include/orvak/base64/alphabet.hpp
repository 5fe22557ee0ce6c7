// The standard base64 alphabet "A-Za-z0-9+/" as a table of values: a character's 6-bit value,
// or -1 for any byte outside the alphabet ("=" and whitespace included). Every reader here starts
// from it and adds its own rules for padding and blanks.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace orvak::base64 {

inline constexpr std::array<std::int8_t, 256> alphabet_values = [] {
  std::array<std::int8_t, 256> values{};
  values.fill(-1);
  constexpr std::string_view alphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (std::size_t i = 0; i < alphabet.size(); ++i) {
    values[static_cast<unsigned char>(alphabet[i])] = static_cast<std::int8_t>(i);
  }
  return values;
}();

}  // namespace orvak::base64
