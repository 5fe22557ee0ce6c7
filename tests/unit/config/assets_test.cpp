#include <gtest/gtest.h>

#include "orvak/config/context.hpp"

namespace orvak::config {
namespace {

TEST(EmbeddedAssets, OneStubPage) {
  const EmbeddedAssets assets = EmbeddedAssets::from_build();
  ASSERT_EQ(assets.files.size(), 1u);
  const auto page = assets.get("/index.html");
  ASSERT_TRUE(page.has_value());
  EXPECT_EQ(*page, stub_page());
  for (const char* other : {"/", "index.html", "/index.htm", "/INDEX.HTML", "/index.html/", ""}) {
    EXPECT_FALSE(assets.get(other).has_value()) << other;
  }
  EXPECT_TRUE(assets.script_hashes.empty());
  EXPECT_TRUE(assets.style_hashes.empty());
}

TEST(EmbeddedAssets, StubPageShape) {
  const std::string_view page = stub_page();
  EXPECT_TRUE(page.starts_with("<!doctype html>\n<!-- ")) << page;
  EXPECT_TRUE(page.ends_with("-->\n<html><body></body></html>\n")) << page;
  EXPECT_EQ(page.find("<script"), std::string_view::npos);
}

TEST(DefaultWindowIcon, RgbaWithTransparentCorners) {
  const RgbaIcon icon = default_window_icon();
  ASSERT_EQ(icon.width, 32u);
  ASSERT_EQ(icon.height, 32u);
  ASSERT_EQ(icon.pixels.size(), 4096u);
  const auto alpha = [&](std::size_t x, std::size_t y) {
    return icon.pixels[(y * 32 + x) * 4 + 3];
  };
  for (const auto& [x, y] : {std::pair{0, 0}, {31, 0}, {0, 31}, {31, 31}}) {
    EXPECT_EQ(alpha(x, y), 0) << x << "," << y;
  }
  std::size_t visible = 0;
  for (std::size_t i = 3; i < icon.pixels.size(); i += 4) visible += icon.pixels[i] != 0;
  EXPECT_EQ(visible, 1000u);
}

}  // namespace
}  // namespace orvak::config
