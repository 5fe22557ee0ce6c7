#include "panel_windows/panel_address.hpp"

#include "orvak/url/url.hpp"

namespace orvak::app::panel_windows {

std::expected<std::string, AddressRefusal> check_panel_address(std::string_view panel_start,
                                                               std::string_view address) {
  const auto panel = url::parse(panel_start);
  if (!panel) return std::unexpected(AddressRefusal::no_panel_address);
  const auto parsed = url::parse(address);
  if (!parsed) return std::unexpected(AddressRefusal::bad_address);
  const auto host = parsed->host();
  if (parsed->scheme() != "https" || !host || *host != panel->host()) {
    return std::unexpected(AddressRefusal::foreign_host);
  }
  return parsed->href();
}

std::string_view open_window_refusal(AddressRefusal refusal) {
  switch (refusal) {
    case AddressRefusal::no_panel_address:
      return "orvak_open_window: no panel address";
    case AddressRefusal::bad_address:
      return "orvak_open_window: bad address";
    case AddressRefusal::foreign_host:
      return "orvak_open_window: foreign host refused";
  }
  return "orvak_open_window: bad address";
}

std::string_view open_app_window_refusal(AddressRefusal refusal) {
  switch (refusal) {
    case AddressRefusal::no_panel_address:
      return "orvak_open_app_window: no panel address";
    case AddressRefusal::bad_address:
      return "bad address";
    case AddressRefusal::foreign_host:
      return "foreign host refused";
  }
  return "bad address";
}

}  // namespace orvak::app::panel_windows
