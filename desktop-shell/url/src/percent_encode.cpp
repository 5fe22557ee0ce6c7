/*
 * Encodes a string by handing each byte to the inline single-byte overload, and decodes in one
 * left-to-right pass.
 */
#include "percent_encode.hpp"

namespace orvak::url::detail {

void append_encoded(std::string& out, std::string_view text, EncodeSet set) {
  for (const char c : text) append_encoded(out, static_cast<unsigned char>(c), set);
}

std::string percent_decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Output is not rescanned, so "%2541" gives "%41"; a cut-off "%4" at the end stays as is.
    if (text[i] == '%' && i + 2 < text.size() && is_ascii_hex(text[i + 1]) &&
        is_ascii_hex(text[i + 2])) {
      out += static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace orvak::url::detail
