// Sign-in log lines: "[orvak-signin] ", the message and a line feed on standard error, in one
// write so lines of several threads never mix. Messages are fixed texts and error codes only.
#pragma once

#include <string>
#include <string_view>

namespace orvak::signin {

inline constexpr std::string_view signin_log_prefix = "[orvak-signin] ";

std::string signin_log_line(std::string_view message);

// A failed write is ignored.
void signin_log(std::string_view message);

}  // namespace orvak::signin
