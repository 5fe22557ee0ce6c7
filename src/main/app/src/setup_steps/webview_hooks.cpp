#include "webview_hooks/webview_hooks.hpp"

#include <optional>
#include <string>

#include "orvak/app/setup_steps.hpp"
#include "orvak/url/url.hpp"

namespace orvak::app {

void connect_webview_hooks(const shell::Window& main_window, std::string_view start_address) {
  (void)main_window.run_on_webview([](WebKitWebView* webview) { enable_webview_media(webview); });
  // A start address that is not a web address (the stub page) gets no permission handler.
  if (!start_address.starts_with("http")) return;
  std::optional<std::string> host;
  if (const auto parsed = url::parse(start_address); parsed && parsed->host()) {
    host.emplace(*parsed->host());
  }
  (void)main_window.run_on_webview(
      [host](WebKitWebView* webview) { install_permission_request_handler(host, webview); });
}

}  // namespace orvak::app
