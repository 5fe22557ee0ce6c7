// The address the main window starts from, fixed for the life of the process.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvak::app {

// True when `candidate` itself begins with "https:" (in any letter case) and is an https address
// whose host (as the URL parser normalises it) equals the host of `panel_start_address`. Port,
// credentials, path, query and fragment do not count.
bool is_on_panel_host(std::string_view candidate, std::string_view panel_start_address);

// The first argument after the program's name exactly as it was passed when it is accepted,
// otherwise a copy of the panel start address. A refused argument is dropped silently.
std::string choose_start_address(std::optional<std::string_view> first_argument,
                                 std::string_view panel_start_address);

}  // namespace orvak::app
