#include "window_ctl/window_ctl_command.hpp"

#include "orvak/app/call_arguments.hpp"
#include "window_ctl/window_ops.hpp"

namespace orvak::app {

namespace {

using window_ctl::Request;

shell::Result ask(const shell::Window& window, Request request, window_ctl::Size size) {
  switch (request) {
    case Request::fullscreen_off:
      return window.set_fullscreen(false);
    case Request::unmaximize:
      return window.unmaximize();
    case Request::set_inner_size:
      return window.set_inner_size({size.width, size.height});
    case Request::center:
      return window.center();
    case Request::close:
      return window.close();
    case Request::show:
      return window.show();
    case Request::focus:
      return window.focus();
    case Request::decorations_on:
      return window.set_decorations(true);
    case Request::decorations_off:
      return window.set_decorations(false);
    case Request::maximize:
      return window.maximize();
    case Request::fullscreen_on:
      return window.set_fullscreen(true);
  }
  return {};
}

}  // namespace

void window_ctl_command(shell::App&, shell::Call call) {
  const auto window = calling_window(call);
  if (!window) return call.reply.err(window.error());
  const auto args = arguments_of(call);
  const auto op = args.required_text("op");
  if (!op) return call.reply.err(op.error());
  const auto width = args.optional_f64("width");
  if (!width) return call.reply.err(width.error());
  const auto height = args.optional_f64("height");
  if (!height) return call.reply.err(height.error());

  const auto which = window_ctl::op_named(*op);
  if (!which) return call.reply.err(std::string(window_ctl::unknown_op_error));
  const auto size = window_ctl::size_op_size(*width, *height);
  for (const auto& step : window_ctl::steps_of(*which)) {
    const auto result = ask(*window, step.request, size);
    if (!result && step.failure_is_reply) return call.reply.err(result.error());
  }
  call.reply.ok(nullptr);
}

}  // namespace orvak::app
