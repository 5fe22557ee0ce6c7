#include "panel_windows/panel_window_commands.hpp"

#include <string>
#include <vector>

#include "orvak/app/call_arguments.hpp"
#include "orvak/app/init_script.hpp"
#include "orvak/app/page_scripts.hpp"
#include "orvak/build_settings.hpp"
#include "orvak/shell/process.hpp"
#include "orvak/url/url.hpp"
#include "panel_windows/panel_address.hpp"
#include "panel_windows/panel_window_options.hpp"

namespace orvak::app {

namespace {

using panel_windows::check_panel_address;

// Brings an open window to the front; the page's address, size and title are not applied.
void front(const shell::Window& window) {
  (void)window.show();
  (void)window.focus();
}

// The panel window's script names the panel start address as the parser writes it back, not the
// address that the window opens.
std::string panel_init_script() {
  const auto panel = url::parse(settings::panel_start_address);
  return panel_window_init_script(panel ? panel->href() : std::string(), bridge_and_guard());
}

}  // namespace

void open_window_command(shell::App& app, shell::Call call) {
  const auto args = arguments_of(call);
  const auto address_arg = args.required_text("url");
  if (!address_arg) return call.reply.err(address_arg.error());
  const auto width = args.optional_f64("width");
  if (!width) return call.reply.err(width.error());
  const auto height = args.optional_f64("height");
  if (!height) return call.reply.err(height.error());
  const auto label_arg = args.optional_text("label");
  if (!label_arg) return call.reply.err(label_arg.error());
  const auto title = args.optional_text("title");
  if (!title) return call.reply.err(title.error());

  // The address is checked before the label is looked up, so a foreign address never fronts a
  // window either.
  const auto address = check_panel_address(settings::panel_start_address, *address_arg);
  if (!address) {
    return call.reply.err(std::string(panel_windows::open_window_refusal(address.error())));
  }
  const std::string label = panel_windows::window_label(
      *label_arg ? std::optional<std::string_view>(**label_arg) : std::nullopt);
  if (const auto existing = app.window(label)) {
    front(*existing);
    return call.reply.ok(nullptr);
  }

  const auto size = panel_windows::panel_window_size(*width, *height);
  shell::WindowOptions options;
  options.label = label;
  options.url = shell::WindowUrl::external(*address);
  options.title = title->value_or(std::string(panel_windows::default_title));
  options.inner_size = {size.width, size.height};
  options.focused = true;
  options.init_scripts.push_back(panel_init_script());
  const auto created = app.create_window(std::move(options));
  if (!created) {
    // Another call may have opened a window of this label in the meantime: front that one.
    if (const auto raced = app.window(label)) {
      front(*raced);
      return call.reply.ok(nullptr);
    }
    return call.reply.err(created.error());
  }
  (void)created->focus();
  call.reply.ok(nullptr);
}

void open_app_window_command(shell::App&, shell::Call call) {
  const auto args = arguments_of(call);
  const auto address_arg = args.required_text("url");
  if (!address_arg) return call.reply.err(address_arg.error());
  const auto address = check_panel_address(settings::panel_start_address, *address_arg);
  if (!address) {
    return call.reply.err(std::string(panel_windows::open_app_window_refusal(address.error())));
  }
  const auto program = shell::current_executable();
  if (!program) return call.reply.err(program.error());
  const auto child = shell::spawn(*program, {*address}, shell::ChildOutput::inherit);
  if (!child) return call.reply.err(child.error());
  call.reply.ok(nullptr);
}

}  // namespace orvak::app
