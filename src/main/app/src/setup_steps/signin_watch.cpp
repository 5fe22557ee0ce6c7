#include "orvak/app/setup_steps.hpp"
#include "orvak/signin/watcher.hpp"

namespace orvak::app {

void install_signin_watch(shell::App&, const shell::Window& main_window,
                          std::string_view start_address) {
  // The wall address is the start address the entry chose, never a hand-off address.
  signin::install_signout_watch(main_window, std::string(start_address));
}

}  // namespace orvak::app
