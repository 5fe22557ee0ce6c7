// The one script the main window and every panel window run in their top frame at document
// start, before the page's own scripts.
#pragma once

#include <string>
#include <string_view>

namespace orvak::app {

// `value` as a page-script string literal in double quotes: backslash and double quote are
// escaped, line feed, carriage return, tab and NUL become \n, \r, \t and \0, other control and
// invisible format characters become \u{hex}; everything else, non-ASCII letters and the single
// quote included, stands as it is. Bytes that are not UTF-8 become \u{fffd}.
std::string quote_script_string(std::string_view value);

// The main window's script: the start address and boot language as page globals, then the
// desktop bridge and scope guard text unchanged.
std::string main_window_init_script(std::string_view start_address, std::string_view boot_language,
                                    std::string_view bridge_and_guard);

// A further panel window's script: the same without the boot language line.
std::string panel_window_init_script(std::string_view panel_address,
                                     std::string_view bridge_and_guard);

}  // namespace orvak::app
