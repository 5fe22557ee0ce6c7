#pragma once

#include <string_view>

#include "orvak/shell/window.hpp"

namespace orvak::app {

// Whether the call comes from the application's own page right now: the window "main", whose
// webview shows an https address of the panel's host, called from a page on that host too.
// `caller_url` is the calling page's own address (shell::Call::caller_url), the one the
// access-control list judged.
bool is_main_panel_webview(const shell::Window& window, std::string_view caller_url);

}  // namespace orvak::app
