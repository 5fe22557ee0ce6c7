#include "orvak/app/own_page.hpp"

#include "orvak/url/url.hpp"

namespace orvak::app {

bool is_own_page(std::string_view window_label, std::optional<std::string_view> current_address,
                 std::string_view panel_start_address) {
  const auto panel = url::parse(panel_start_address);
  if (!current_address) return false;
  const auto current = url::parse(*current_address);
  if (!current || !panel) return false;
  if (current->scheme() != "https") return false;
  const auto host = current->host();
  const auto panel_host = panel->host();
  if (!host || !panel_host || *host != *panel_host) return false;
  return window_label == main_window_label;
}

}  // namespace orvak::app
