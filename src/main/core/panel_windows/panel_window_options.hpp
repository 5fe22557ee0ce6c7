// What orvak_open_window makes of a page's label, size and title for a further panel window.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvak::app::panel_windows {

inline constexpr std::string_view default_label = "orvak-game";
inline constexpr std::size_t max_label_length = 48;
// The product name in Persian script.
inline constexpr std::string_view default_title = "اورواک";

// The ASCII letters, ASCII digits, "_" and "-" of `label`, at most 48 of them; "orvak-game"
// when no label is given or none of its characters is kept.
std::string window_label(std::optional<std::string_view> label);

struct Size {
  double width;
  double height;
};

// 1280 by 800 when not given, clamped to 480..7680 by 360..4320, fractions kept.
Size panel_window_size(std::optional<double> width, std::optional<double> height);

}  // namespace orvak::app::panel_windows
