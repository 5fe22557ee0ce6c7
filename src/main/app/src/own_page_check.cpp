#include "orvak/app/own_page_check.hpp"

#include "orvak/app/own_page.hpp"
#include "orvak/build_settings.hpp"

namespace orvak::app {

bool is_main_panel_webview(const shell::Window& window, std::string_view caller_url) {
  const auto current = window.url();
  return is_own_page(window.label(),
                     current ? std::optional<std::string_view>(*current) : std::nullopt, caller_url,
                     settings::panel_start_address);
}

}  // namespace orvak::app
