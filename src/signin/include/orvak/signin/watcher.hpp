// Following a sign-out made in another of the maker's applications: when "signed-out-at" grows,
// this application clears its browsing data and sends its main window to the wall address (the
// start address), where the panel shows its sign-in wall.
#pragma once

#include <string>
#include <string_view>

#include "orvak/shell/window.hpp"

namespace orvak::signin {

// One pass. Answers whether the main window could still be reached; false ends the watcher.
bool check_signed_out_elsewhere(const shell::Window& main_window, std::string_view wall_address);

// The watcher thread's body: a pass every 1.5 s (monotonic), the first after 1.5 s, until a pass
// answers false.
void signout_watch_loop(shell::Window main_window, std::string wall_address);

// The focus re-check: a pass when the main window gains focus; every other event is ignored.
void on_window_event(const shell::Window& main_window, std::string_view wall_address,
                     const shell::WindowEvent& event);

// Installs both on "main": the event listener and a detached watcher thread.
void install_signout_watch(const shell::Window& main_window, const std::string& wall_address);

}  // namespace orvak::signin
