/*
 * Checks which addresses a page may open in a panel window, judged against the panel's own
 * address. check_panel_address gives either the normalised address or an AddressRefusal, and two
 * further functions turn that refusal into the error text of their command. The tables cover
 * accepted forms, each kind of refusal and the wording.
 */
#include "panel_windows/panel_address.hpp"

#include <gtest/gtest.h>

namespace orvak::app::panel_windows {
namespace {

constexpr std::string_view panel = "https://app.orvak.io/app/dictionary?standalone=1&sv=1.0.0.15";

TEST(PanelAddress, AcceptsHttpsOnThePanelHostInNormalisedForm) {
  struct Case {
    std::string_view address, expected;
  };
  // Normalising lowers the case of scheme and host but keeps the path, writes a blank as %20,
  // drops the default port 443 and turns an empty path into "/". Another port, such as 8443, and a
  // user name with password do not lead to a refusal.
  const Case cases[] = {
      {"https://app.orvak.io/app/game", "https://app.orvak.io/app/game"},
      {"HTTPS://APP.Orvak.IO/app/game?x=1#f", "https://app.orvak.io/app/game?x=1#f"},
      {"https://app.orvak.io:8443/a b", "https://app.orvak.io:8443/a%20b"},
      {"https://user:pw@app.orvak.io/", "https://user:pw@app.orvak.io/"},
      {"https://app.orvak.io:443", "https://app.orvak.io/"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(check_panel_address(panel, c.address), c.expected) << c.address;
  }
}

TEST(PanelAddress, Refusals) {
  struct Case {
    std::string_view panel, address;
    AddressRefusal refusal;
  };
  // The host has to match exactly: both the www subdomain and the parent domain are foreign. Plain
  // http on the right host is refused with the same value. In the last case the address is good,
  // so the refusal comes from the panel text.
  const Case cases[] = {
      {panel, "plain words", AddressRefusal::bad_address},
      {panel, "", AddressRefusal::bad_address},
      {panel, "https://", AddressRefusal::bad_address},
      {panel, "http://app.orvak.io/app/game", AddressRefusal::foreign_host},
      {panel, "https://evil.example/", AddressRefusal::foreign_host},
      {panel, "https://www.app.orvak.io/", AddressRefusal::foreign_host},
      {panel, "https://orvak.io/", AddressRefusal::foreign_host},
      {panel, "orvak://localhost/index.html", AddressRefusal::foreign_host},
      {"not a panel address", "https://app.orvak.io/", AddressRefusal::no_panel_address},
  };
  for (const auto& c : cases) {
    // An expected equals std::unexpected only when it holds an error of the same value, so an
    // accepted address fails here too.
    EXPECT_EQ(check_panel_address(c.panel, c.address), std::unexpected(c.refusal)) << c.address;
  }
}

TEST(PanelAddress, ErrorTextsDifferByCommand) {
  EXPECT_EQ(open_window_refusal(AddressRefusal::no_panel_address),
            "orvak_open_window: no panel address");
  EXPECT_EQ(open_window_refusal(AddressRefusal::bad_address), "orvak_open_window: bad address");
  EXPECT_EQ(open_window_refusal(AddressRefusal::foreign_host),
            "orvak_open_window: foreign host refused");
  EXPECT_EQ(open_app_window_refusal(AddressRefusal::no_panel_address),
            "orvak_open_app_window: no panel address");
  // For this command only the missing panel address carries the command name; the other two texts
  // are bare.
  EXPECT_EQ(open_app_window_refusal(AddressRefusal::bad_address), "bad address");
  EXPECT_EQ(open_app_window_refusal(AddressRefusal::foreign_host), "foreign host refused");
}

}  // namespace
}  // namespace orvak::app::panel_windows
