// Window sizes that pages ask for: logical pixels as 64-bit floats, defaulted and clamped to a
// range, never rounded.
#pragma once

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace orvak::app {

struct SizeBounds {
  double default_width, default_height;
  double min_width, max_width;
  double min_height, max_height;
};

// A NaN cannot come from a JSON number; should one arrive it counts as not given rather than
// reaching GTK as a size.
inline double clamp_dimension(std::optional<double> value, double fallback, double lo, double hi) {
  const double v = value && !std::isnan(*value) ? *value : fallback;
  return std::clamp(v, lo, hi);
}

inline std::pair<double, double> clamp_size(const SizeBounds& b, std::optional<double> width,
                                            std::optional<double> height) {
  return {clamp_dimension(width, b.default_width, b.min_width, b.max_width),
          clamp_dimension(height, b.default_height, b.min_height, b.max_height)};
}

}  // namespace orvak::app
