#include "orvak/config/context.hpp"
#include "orvak/embedded/default_window_icon_rgba.hpp"
#include "orvak/embedded/stub_index_html.hpp"

namespace orvak::config {

std::string_view stub_page() {
  return embedded::stub_index_html;
}

EmbeddedAssets EmbeddedAssets::from_build() {
  EmbeddedAssets assets;
  assets.files.emplace("/index.html", std::string(stub_page()));
  return assets;
}

std::optional<std::string_view> EmbeddedAssets::get(std::string_view key) const {
  const auto it = files.find(key);
  if (it == files.end()) return std::nullopt;
  return std::string_view(it->second);
}

RgbaIcon default_window_icon() {
  const std::string_view bytes = embedded::default_window_icon_rgba;
  return RgbaIcon{
      .width = 32,
      .height = 32,
      .pixels = {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()},
  };
}

}  // namespace orvak::config
