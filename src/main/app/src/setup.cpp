#include "orvak/app/setup.hpp"

#include <memory>

#include "orvak/app/init_script.hpp"
#include "orvak/app/locale.hpp"
#include "orvak/app/own_page.hpp"
#include "orvak/app/page_scripts.hpp"
#include "orvak/app/setup_steps.hpp"
#include "orvak/signin/switch.hpp"
#include "orvak/url/url.hpp"

namespace orvak::app {

namespace {

// An address that begins with "http" opens as an external address; anything else, the empty
// address included, opens the stub page.
std::expected<shell::WindowUrl, std::string> first_address(const std::string& address) {
  if (!address.starts_with("http")) return shell::WindowUrl::asset("index.html");
  const auto parsed = url::parse(address);
  if (!parsed) return std::unexpected("invalid start address: " + parsed.error().what);
  return shell::WindowUrl::external(parsed->href());
}

}  // namespace

std::expected<void, std::string> app_setup(shell::App& app, const std::string& window_title,
                                           const std::string& start_address,
                                           StartHandoff& handoff) {
  register_download_slot(app);

  const std::string to_open = handoff.address(start_address).value_or(start_address);
  const auto address = first_address(to_open);
  if (!address) return std::unexpected(address.error());

  const std::string language = boot_language(LocaleEnv::from_environment());
  // The page learns the start address even when the window opens a hand-off address.
  std::string script = main_window_init_script(start_address, language, bridge_and_guard());

  shell::WindowOptions options;
  options.label = std::string(main_window_label);
  options.url = *address;
  options.title = window_title;
  options.inner_size = main_window_size;
  options.min_inner_size = main_window_min_size;
  options.maximized = true;
  options.visible = true;
  options.focused = true;
  options.init_scripts.push_back(std::move(script));
  const auto main_window = app.create_window(std::move(options));
  if (!main_window) return std::unexpected(main_window.error());

  connect_webview_hooks(*main_window, start_address);

  if (signin::shared_signin_enabled()) install_signin_watch(app, *main_window, start_address);
  return {};
}

shell::SetupHook make_app_setup(std::string window_title, std::string start_address,
                                std::shared_ptr<StartHandoff> handoff) {
  return [title = std::move(window_title), start = std::move(start_address),
          handoff = std::move(handoff)](shell::App& app) {
    return app_setup(app, title, start, *handoff);
  };
}

}  // namespace orvak::app
