// The application context: everything the window shell must know before the first window
// exists, built once at start on the context thread.
#pragma once

#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "orvak/config/acl.hpp"
#include "orvak/config/configuration.hpp"
#include "orvak/config/identity.hpp"

namespace orvak::config {

// The frontend folder's files by asset key ("/index.html"), with the content-security hashes
// that the configuration asks for (none).
struct EmbeddedAssets {
  std::map<std::string, std::string, std::less<>> files;
  std::vector<std::string> script_hashes;
  std::vector<std::string> style_hashes;

  // The build's assets: the stub page under "/index.html".
  static EmbeddedAssets from_build();
  std::optional<std::string_view> get(std::string_view key) const;
};

// Straight RGBA, four bytes a pixel, rows from the top; the pixels are fixed data of the program.
struct RgbaIcon {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::span<const std::uint8_t> pixels;
};

// The default window icon, decoded from "32x32.png" when the program was built.
RgbaIcon default_window_icon();

// The stub page, the frontend folder's index file.
std::string_view stub_page();

struct AppContext {
  AppConfiguration configuration;
  EmbeddedAssets assets;
  RgbaIcon default_window_icon;
  std::optional<RgbaIcon> app_icon;
  PackageInfo package_info;
  AccessControl access_control;
  Pattern pattern = Pattern::plain;
};

// Builds the whole context from the assets that start-up prepared. Fails only if the fixed data
// is broken (a version that is not semantic, a pattern that does not compile).
std::expected<AppContext, std::string> generate_app_context(EmbeddedAssets assets);

}  // namespace orvak::config
