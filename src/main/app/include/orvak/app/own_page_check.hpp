#pragma once

#include "orvak/shell/window.hpp"

namespace orvak::app {

// Whether the calling window shows the application's own page right now: the window "main"
// on an https address of the panel's host.
bool is_main_panel_webview(const shell::Window& window);

}  // namespace orvak::app
