#include "orvak/app/start_address.hpp"

#include <gtest/gtest.h>

namespace orvak::app {
namespace {

// Composition is tested against the release host, whatever host this build was made for.
constexpr std::string_view panel = "https://app.orvak.io/app/dictionary?standalone=1&sv=1.0.0.15";

TEST(StartAddress, AcceptsOnlyHttpsOnThePanelHost) {
  const struct {
    const char* name;
    std::optional<std::string_view> argument;
    std::string_view expected;
  } cases[] = {
      {"no argument", std::nullopt, panel},
      {"other path", "https://app.orvak.io/app/other", "https://app.orvak.io/app/other"},
      {"port and fragment", "https://app.orvak.io:8443/x#frag", "https://app.orvak.io:8443/x#frag"},
      {"credentials", "https://u:p@app.orvak.io/", "https://u:p@app.orvak.io/"},
      {"host in capitals kept as passed", "https://APP.Orvak.IO/Path", "https://APP.Orvak.IO/Path"},
      {"scheme in capitals kept", "HTTPS://app.orvak.io", "HTTPS://app.orvak.io"},
      {"trailing dot is another host", "https://app.orvak.io./", panel},
      {"http", "http://app.orvak.io/app/dictionary", panel},
      {"other host", "https://evil.example/app/dictionary", panel},
      {"subdomain", "https://x.app.orvak.io/", panel},
      {"bare domain", "https://orvak.io/", panel},
      {"bare word", "dictionary", panel},
      {"switch", "--verbose", panel},
      {"empty", "", panel},
      {"not UTF-8", "https://app.orvak.io/\xFF", panel},
      {"host in path only", "https://evil.example/https://app.orvak.io/", panel},
      {"userinfo trick", "https://app.orvak.io@evil.example/", panel},
      // The parser would strip what stands before the scheme; the argument itself must begin
      // with it.
      {"leading blank", " https://app.orvak.io/x", panel},
      {"leading tab", "\thttps://app.orvak.io/x", panel},
      {"leading control character", "\x01https://app.orvak.io/x", panel},
      {"scheme in mixed case", "hTtPs://app.orvak.io/x", "hTtPs://app.orvak.io/x"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(choose_start_address(c.argument, panel), c.expected) << c.name;
  }
}

TEST(StartAddress, PanelAddressThatDoesNotParseRefusesEverything) {
  EXPECT_EQ(choose_start_address("https://app.orvak.io/", "not a url"), "not a url");
}

}  // namespace
}  // namespace orvak::app
