// The steps that other parts of the application plug into the setup hook, in the order the hook
// runs them. Each lives in a file of its own under app/src/setup_steps/.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "orvak/shell/app.hpp"

namespace orvak::app {

// Step 1: registers the empty update download slot as managed state.
void register_download_slot(shell::App& app);

// Step 2: the start-up hand-off of the shared sign-in: a hand-off address to open in place of
// the start address, or nothing.
std::optional<std::string> run_start_handoff(shell::App& app, std::string_view start_address);

// Step 7: the webview hooks of the main window (media, and the permission handler for an http
// start address).
void connect_webview_hooks(const shell::Window& main_window, std::string_view start_address);

// Step 8, only with the shared sign-in on: the focus re-check on "main" and the sign-out watcher.
void install_signin_watch(shell::App& app, const shell::Window& main_window,
                          std::string_view start_address);

}  // namespace orvak::app
