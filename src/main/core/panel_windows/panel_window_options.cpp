#include "panel_windows/panel_window_options.hpp"

#include "window_ctl/clamp_size.hpp"

namespace orvak::app::panel_windows {

namespace {

bool is_label_character(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-';
}

constexpr SizeBounds panel_window_bounds{.default_width = 1280,
                                         .default_height = 800,
                                         .min_width = 480,
                                         .max_width = 7680,
                                         .min_height = 360,
                                         .max_height = 4320};

}  // namespace

std::string window_label(std::optional<std::string_view> label) {
  std::string kept;
  // Bytes of non-ASCII characters are never label characters, so a byte walk drops them whole.
  for (const char c : label.value_or(default_label)) {
    if (kept.size() == max_label_length) break;
    if (is_label_character(c)) kept.push_back(c);
  }
  return kept.empty() ? std::string(default_label) : kept;
}

Size panel_window_size(std::optional<double> width, std::optional<double> height) {
  const auto [w, h] = clamp_size(panel_window_bounds, width, height);
  return {w, h};
}

}  // namespace orvak::app::panel_windows
