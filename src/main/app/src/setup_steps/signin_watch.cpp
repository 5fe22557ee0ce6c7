#include "orvak/app/setup_steps.hpp"

namespace orvak::app {

void install_signin_watch(shell::App&, const shell::Window&, std::string_view) {
  // The sign-in module adds on_window_event to "main" and starts signout_watch_loop here.
}

}  // namespace orvak::app
