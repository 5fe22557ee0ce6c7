#include "orvak/signin/text.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

namespace orvak::signin {
namespace {

struct Decoded {
  char32_t code;
  std::size_t length;
};

// Decodes one UTF-8 sequence at the front of `text`; nullopt when it is not well-formed
// (overlong forms, surrogates and values above U+10FFFF included).
std::optional<Decoded> decode_front(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const auto b0 = static_cast<unsigned char>(text[0]);
  if (b0 < 0x80) return Decoded{b0, 1};
  std::size_t length = 0;
  char32_t code = 0;
  char32_t minimum = 0;
  if ((b0 & 0xE0) == 0xC0) {
    length = 2, code = b0 & 0x1F, minimum = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    length = 3, code = b0 & 0x0F, minimum = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    length = 4, code = b0 & 0x07, minimum = 0x10000;
  } else {
    return std::nullopt;
  }
  if (text.size() < length) return std::nullopt;
  for (std::size_t i = 1; i < length; ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    if ((b & 0xC0) != 0x80) return std::nullopt;
    code = (code << 6) | (b & 0x3F);
  }
  if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
  return Decoded{code, length};
}

// The White_Space property of the Unicode Character Database.
constexpr std::array<char32_t, 25> white_space = {
    0x0009, 0x000A, 0x000B, 0x000C, 0x000D, 0x0020, 0x0085, 0x00A0, 0x1680,
    0x2000, 0x2001, 0x2002, 0x2003, 0x2004, 0x2005, 0x2006, 0x2007, 0x2008,
    0x2009, 0x200A, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000};

bool is_white_space(char32_t c) {
  return std::find(white_space.begin(), white_space.end(), c) != white_space.end();
}

// Length of the white-space character that ends `text`, or 0.
std::size_t trailing_space_length(std::string_view text) {
  // A UTF-8 sequence is at most 4 bytes; look back for its lead byte.
  for (std::size_t length = 1; length <= 4 && length <= text.size(); ++length) {
    const auto tail = text.substr(text.size() - length);
    if (const auto d = decode_front(tail); d && d->length == length) {
      return is_white_space(d->code) ? length : 0;
    }
  }
  return 0;
}

}  // namespace

bool is_valid_utf8(std::string_view text) {
  while (!text.empty()) {
    const auto d = decode_front(text);
    if (!d) return false;
    text.remove_prefix(d->length);
  }
  return true;
}

std::string_view trim_unicode_whitespace(std::string_view text) {
  while (!text.empty()) {
    const auto d = decode_front(text);
    if (!d || !is_white_space(d->code)) break;
    text.remove_prefix(d->length);
  }
  while (const std::size_t n = trailing_space_length(text)) text.remove_suffix(n);
  return text;
}

}  // namespace orvak::signin
