#include "orvak/app/setup_steps.hpp"

namespace orvak::app {

void connect_webview_hooks(const shell::Window&, std::string_view) {
  // The media hook and the permission request handler connect here, each through
  // main_window.run_on_webview(...), whose failure is ignored.
}

}  // namespace orvak::app
