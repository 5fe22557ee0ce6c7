#pragma once

#include <string_view>

namespace orvak::shell::detail {

// The window shell's own version, which pages can ask for apart from the application's.
inline constexpr std::string_view window_shell_version = "1.0.0";

}  // namespace orvak::shell::detail
