#include "orvak/config/context.hpp"

#include <gtest/gtest.h>

namespace orvak::config {
namespace {

TEST(AppContext, GeneratedFromTheBuild) {
  const auto context = generate_app_context(EmbeddedAssets::from_build());
  ASSERT_TRUE(context.has_value()) << context.error();
  EXPECT_EQ(context->package_info.name, "Orvak-dictionary");
  EXPECT_EQ(context->package_info.version, (SemanticVersion{1, 0, 0, "", ""}));
  EXPECT_EQ(context->package_info.authors, "Orvak");
  EXPECT_EQ(context->package_info.description, app_identity.description);
  EXPECT_EQ(context->package_info.package_name, "orvak_dictionary");
  EXPECT_EQ(context->assets.get("/index.html"), stub_page());
  EXPECT_EQ(context->default_window_icon.pixels.size(), 4096u);
  EXPECT_FALSE(context->app_icon.has_value());
  EXPECT_TRUE(context->access_control.has_app_manifest);
  // Every application command is granted, the commands without a handler included.
  for (const char* key : {"orvak_app_ready", "orvak_gate_open", "tts_speak", "tolo_devtools",
                          "orvak_signin_forget_here"}) {
    const auto it = context->access_control.table.allowed.find(key);
    ASSERT_NE(it, context->access_control.table.allowed.end()) << key;
    EXPECT_EQ(it->second.size(), 4u) << key;
  }
  EXPECT_TRUE(context->access_control.table.denied.empty());
}

}  // namespace
}  // namespace orvak::config
