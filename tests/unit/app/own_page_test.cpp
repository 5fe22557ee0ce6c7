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
    bool own;
  } cases[] = {
      {"panel address", "main", panel, true},
      {"launcher page", "main", "https://app.orvak.io/", true},
      {"any path and query", "main", "https://app.orvak.io/x/y?q=1#f", true},
      {"other port", "main", "https://app.orvak.io:8443/app", true},
      {"capitals normalised", "main", "HTTPS://APP.ORVAK.IO/app", true},
      {"credentials ignored", "main", "https://u:p@app.orvak.io/", true},
      {"plain http", "main", "http://app.orvak.io/app/dictionary", false},
      {"subdomain", "main", "https://x.app.orvak.io/", false},
      {"bare domain", "main", "https://orvak.io/", false},
      {"other host", "main", "https://evil.example/", false},
      {"stub page", "main", "orvak://localhost/index.html", false},
      {"panel window label", "orvak-game", panel, false},
      {"label in capitals", "Main", panel, false},
      {"no current address", "main", std::nullopt, false},
      {"address that does not parse", "main", "https://", false},
      {"empty address", "main", "", false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_own_page(c.label, c.current, panel), c.own) << c.name;
}

TEST(OwnPage, PanelAddressThatDoesNotParseMatchesNothing) {
  EXPECT_FALSE(is_own_page("main", "https://app.orvak.io/", "not an address"));
}

}  // namespace
}  // namespace orvak::app
