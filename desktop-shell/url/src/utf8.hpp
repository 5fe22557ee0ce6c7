// Input arrives as bytes; the URL algorithm works on scalar values. Invalid UTF-8 is replaced
// by U+FFFD up front, as decoding does, so every later step may assume well-formed UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orvak::url::detail {

// True when `text` is well-formed UTF-8 (no surrogates, no overlong forms).
bool is_valid_utf8(std::string_view text);

// `text` with every ill-formed sequence replaced by U+FFFD (maximal subparts, as decoders do).
std::string to_valid_utf8(std::string_view text);

// Appends the UTF-8 form of a scalar value.
void append_utf8(std::string& out, char32_t cp);

}  // namespace orvak::url::detail
