#include "orvak/app/gate_commands.hpp"

#include "orvak/app/call_arguments.hpp"
#include "orvak/app/own_page_check.hpp"

namespace orvak::app {

void gate_command(shell::App&, shell::Call call) {
  const auto window = calling_window(call);
  if (!window) return call.reply.err(window.error());
  if (!is_main_panel_webview(*window, call.caller_url)) {
    return call.reply.err(std::string(gate_refusal));
  }
  // Only the show request: no focus, no change of size.
  const auto shown = window->show();
  if (!shown) return call.reply.err(shown.error());
  call.reply.ok(nullptr);
}

void app_ready_command(shell::App&, shell::Call call) {
  const auto window = calling_window(call);
  if (!window) return call.reply.err(window.error());
  if (!is_main_panel_webview(*window, call.caller_url)) {
    return call.reply.err(std::string(ready_refusal));
  }
  call.reply.ok(nullptr);
}

}  // namespace orvak::app
