// Small text helpers that several sign-in parts share.
#pragma once

#include <string_view>

namespace orvak::signin {

bool is_valid_utf8(std::string_view text);

// Removes the Unicode White_Space characters at both ends of UTF-8 text. A byte sequence that
// is not valid UTF-8 counts as a non-space character, so trimming stops at it.
std::string_view trim_unicode_whitespace(std::string_view text);

}  // namespace orvak::signin
