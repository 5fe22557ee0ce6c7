#include "orvak/app/own_page.hpp"

#include <gtest/gtest.h>

namespace orvak::app {
namespace {

constexpr std::string_view panel = "https://app.orvak.io/app/dictionary?standalone=1&sv=1.0.0.15";

TEST(OwnPage, MainWindowOnPanelHostOverHttps) {
  const struct {
    const char* name;
    std::string_view label;
    std::optional<std::string_view> current;
    std::string_view caller = panel;
    bool own = false;
  } cases[] = {
      {"panel address", "main", panel, panel, true},
      {"launcher page", "main", "https://app.orvak.io/", panel, true},
      {"any path and query", "main", "https://app.orvak.io/x/y?q=1#f", panel, true},
      {"other port", "main", "https://app.orvak.io:8443/app", panel, true},
      {"capitals normalised", "main", "HTTPS://APP.ORVAK.IO/app", panel, true},
      {"credentials ignored", "main", "https://u:p@app.orvak.io/", panel, true},
      {"plain http", "main", "http://app.orvak.io/app/dictionary"},
      {"subdomain", "main", "https://x.app.orvak.io/"},
      {"bare domain", "main", "https://orvak.io/"},
      {"other host", "main", "https://evil.example/"},
      {"stub page", "main", "orvak://localhost/index.html"},
      {"panel window label", "orvak-game", panel},
      {"label in capitals", "Main", panel},
      {"no current address", "main", std::nullopt},
      {"address that does not parse", "main", "https://"},
      {"empty address", "main", ""},
      // The webview shows a panel-host address while another page is still the one calling:
      // a navigation, or a redirect, on its way there.
      {"caller on a sibling host", "main", panel, "https://tolo.orvak.io/hop"},
      {"caller on a subdomain", "main", panel, "https://x.orvak.io/"},
      {"caller over http", "main", panel, "http://app.orvak.io/app/dictionary"},
      {"caller is the stub page", "main", panel, "orvak://localhost/index.html"},
      {"caller address empty", "main", panel, ""},
      {"panel page on its way to another panel address", "main",
       "https://app.orvak.io/app/other?x=1", "https://app.orvak.io/app/dictionary", true},
      {"panel page on its way to a sibling host", "main", "https://tolo.orvak.io/",
       "https://app.orvak.io/app/dictionary"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(is_own_page(c.label, c.current, c.caller, panel), c.own) << c.name;
  }
}

TEST(OwnPage, PanelAddressThatDoesNotParseMatchesNothing) {
  EXPECT_FALSE(
      is_own_page("main", "https://app.orvak.io/", "https://app.orvak.io/", "not an address"));
}

}  // namespace
}  // namespace orvak::app
