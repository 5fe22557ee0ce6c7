// Small text helpers over UTF-8 that the locale and switch readers share.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvak::app {

// Decodes the code point at `pos` and advances `pos` past it; nullopt (and `pos` unchanged) for
// a byte sequence that is not well-formed UTF-8 (overlong forms and surrogates included).
std::optional<char32_t> decode_utf8(std::string_view text, std::size_t& pos);

bool is_valid_utf8(std::string_view text);

// Unicode White_Space.
bool is_unicode_white_space(char32_t c);

// `text` without White_Space at either end. `text` must be valid UTF-8.
std::string_view trim_white_space(std::string_view text);

// The value of an environment variable, or nothing when it is not set or not valid UTF-8.
std::optional<std::string> read_env_utf8(const char* name);

}  // namespace orvak::app
