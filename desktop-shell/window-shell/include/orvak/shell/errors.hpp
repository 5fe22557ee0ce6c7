// The shell's own error texts, which callers may pass on to pages unchanged.
#pragma once

#include <string>
#include <string_view>

namespace orvak::shell {

// A window request made after the window was closed.
inline constexpr std::string_view window_gone_error = "the window is closed";
// A request made after the event loop has ended (or before it started).
inline constexpr std::string_view loop_gone_error = "the event loop is not running";
// A pool job that threw or was dropped before it finished.
inline constexpr std::string_view did_not_deliver_error = "did not deliver";

// "<strerror> (os error N)" for an errno value.
std::string os_error_text(int errnum);

}  // namespace orvak::shell
