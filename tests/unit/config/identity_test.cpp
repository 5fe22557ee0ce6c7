/*
 * Pins the application's identity and configuration as exact literals and checks the version
 * parser. The first two tests read the same identity values by two routes, app_identity and
 * app_configuration(), so a changed value has to be changed in both tests. The parser test
 * compares whole SemanticVersion values and expects an empty result for malformed text.
 */
#include "orvak/config/identity.hpp"

#include <gtest/gtest.h>

#include "orvak/config/configuration.hpp"

namespace orvak::config {
namespace {

TEST(AppIdentity, FixedValues) {
  EXPECT_EQ(app_identity.product_name, "Orvak-dictionary");
  EXPECT_EQ(app_identity.version, "1.0.0");
  EXPECT_EQ(app_identity.identifier, "io.orvak.desktop.dictionary");
  EXPECT_EQ(app_identity.identifier.size(), 27u);
  EXPECT_EQ(app_identity.package_name, "orvak_dictionary");
  EXPECT_EQ(app_identity.authors, "Orvak");
  // The dash is U+2014 with a blank on each side.
  EXPECT_EQ(app_identity.description, "Orvak desktop standalone \u2014 dictionary");
  // size() counts bytes: the text has 37 characters, and the dash takes three bytes in UTF-8,
  // which gives 39.
  EXPECT_EQ(app_identity.description.size(), 39u);
}

TEST(AppConfiguration, FixedValues) {
  const AppConfiguration c = app_configuration();
  EXPECT_EQ(c.identity.product_name, "Orvak-dictionary");
  EXPECT_EQ(c.identity.version, "1.0.0");
  EXPECT_EQ(c.identity.identifier, "io.orvak.desktop.dictionary");
  // Joined with ||, the check fails as soon as either field is set, without telling which one.
  EXPECT_FALSE(c.identity.schema || c.identity.main_binary_name);
  EXPECT_TRUE(c.app.windows.empty());
  EXPECT_TRUE(c.app.global_script_api);
  EXPECT_FALSE(c.app.tray_icon || c.app.macos_private_api || c.app.gtk_application_id);
  EXPECT_FALSE(c.security.content_security_policy || c.security.extra_response_headers);
  EXPECT_TRUE(c.security.capabilities.empty());
  EXPECT_FALSE(c.security.freeze_prototype || c.security.asset_protocol);
  EXPECT_EQ(c.security.pattern, Pattern::plain);
  EXPECT_EQ(c.build.frontend_folder, "../dist-stub");
  EXPECT_EQ(c.packaging.icons,
            (std::vector<std::string>{"32x32.png", "128x128.png", "128x128@2x.png", "icon.png",
                                      "icon.ico"}));
}

TEST(SemanticVersion, Parses) {
  EXPECT_EQ(parse_semantic_version("1.0.0"), (SemanticVersion{1, 0, 0, "", ""}));
  EXPECT_EQ(parse_semantic_version("2.10.3-rc.1+build.5"),
            (SemanticVersion{2, 10, 3, "rc.1", "build.5"}));
  // Each text breaks the form in its own way: too few or too many numbers, a leading zero, a
  // letter, an empty suffix after - or +, a sign, an empty middle number.
  for (const char* bad :
       {"", "1", "1.0", "1.0.0.0", "01.0.0", "1.0.x", "1.0.0-", "1.0.0+", "-1.0.0", "1..0"}) {
    EXPECT_FALSE(parse_semantic_version(bad).has_value()) << bad;
  }
}

}  // namespace
}  // namespace orvak::config
