// The steps that other parts of the application plug into the setup hook, in the order the hook
// runs them. Each lives in a file of its own under app/src/setup_steps/.
#pragma once

#include <future>
#include <optional>
#include <string>
#include <string_view>

#include "orvak/shell/app.hpp"

namespace orvak::app {

// Step 1: registers the empty update download slot as managed state.
void register_download_slot(shell::App& app);

// Step 2: the start-up hand-off of the shared sign-in: a hand-off address to open in place of
// the start address, or nothing. With the shared sign-in on, its secret-store lookup (and, with
// a record, its requests) need neither GTK nor WebKit, so main() begins it on a thread of its
// own before either starts; the setup hook only waits for its answer. One that was never begun
// runs when its answer is asked for.
class StartHandoff {
 public:
  StartHandoff() = default;
  static StartHandoff begin(std::string start_address);
  // The answer, once: waits for a begun hand-off, or runs it now.
  std::optional<std::string> address(std::string_view start_address);
  // Waits for a begun hand-off whose answer nobody asked for: a start that fails must not end
  // the process between a renewed record's request and its storing.
  void settle();

 private:
  std::future<std::optional<std::string>> pending_;
};

// Step 7: the webview hooks of the main window (media, and the permission handler for an http
// start address).
void connect_webview_hooks(const shell::Window& main_window, std::string_view start_address);

// Step 8, only with the shared sign-in on: the focus re-check on "main" and the sign-out watcher.
void install_signin_watch(shell::App& app, const shell::Window& main_window,
                          std::string_view start_address);

}  // namespace orvak::app
