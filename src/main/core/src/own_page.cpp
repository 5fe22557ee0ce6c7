#include "orvak/app/own_page.hpp"

#include "orvak/url/url.hpp"

namespace orvak::app {

namespace {

bool is_https_on_host(std::string_view address, std::string_view host) {
  const auto parsed = url::parse(address);
  if (!parsed || parsed->scheme() != "https") return false;
  const auto parsed_host = parsed->host();
  return parsed_host && *parsed_host == host;
}

}  // namespace

bool is_own_page(std::string_view window_label, std::optional<std::string_view> current_address,
                 std::string_view caller_address, std::string_view panel_start_address) {
  const auto panel = url::parse(panel_start_address);
  if (!current_address || !panel) return false;
  const auto panel_host = panel->host();
  if (!panel_host) return false;
  return is_https_on_host(*current_address, *panel_host) &&
         is_https_on_host(caller_address, *panel_host) && window_label == main_window_label;
}

}  // namespace orvak::app
