/*
 * Checks how the optional label and size in a request for a panel window become usable values.
 * window_label filters characters and falls back to a default name, and panel_window_size fills in
 * absent numbers and clamps the rest.
 */
#include "panel_windows/panel_window_options.hpp"

#include <gtest/gtest.h>

#include <string>

namespace orvak::app::panel_windows {
namespace {
using namespace std::literals;

TEST(PanelWindowOptions, LabelFilter) {
  struct Case {
    std::optional<std::string> label;
    std::string expected;
  };
  const std::string sixty(60, 'x');
  // Filtering comes before the cut at 48: 47 y's followed by "!!z-tail" lose the two marks first,
  // so z becomes the 48th character. The split literal keeps b and c from being read as further
  // digits of the hex escapes before them.
  const Case cases[] = {
      {std::nullopt, "orvak-game"},
      {"", "orvak-game"},
      {"   ", "orvak-game"},
      {"\xD8\xA7\xD9\x88\xD8\xB1", "orvak-game"},  // Persian letters only
      {"word game!", "wordgame"},
      {"orvak-trevan-1_a", "orvak-trevan-1_a"},
      {"main", "main"},
      {std::string("a\xC3\xA9"
                   "b\x01"
                   "c\td\0e"sv),
       "abcde"},
      {sixty, std::string(48, 'x')},
      {std::string(47, 'y') + "!!z-tail", std::string(47, 'y') + "z"},
  };
  for (const auto& c : cases) {
    const auto label = c.label ? std::optional<std::string_view>(*c.label) : std::nullopt;
    EXPECT_EQ(window_label(label), c.expected) << (c.label ? *c.label : "(absent)");
  }
}

TEST(PanelWindowOptions, SizeClamps) {
  struct Case {
    std::optional<double> width, height;
    double expected_width, expected_height;
  };
  // An absent side takes 1280 or 800 on its own; given sides are held within 480 to 7680 and 360
  // to 4320, fractions kept.
  const Case cases[] = {
      {std::nullopt, std::nullopt, 1280, 800},
      {100, 100, 480, 360},
      {10000, 9000, 7680, 4320},
      {480.25, 4319.5, 480.25, 4319.5},
      {-1, std::nullopt, 480, 800},
  };
  for (const auto& c : cases) {
    const auto size = panel_window_size(c.width, c.height);
    EXPECT_EQ(size.width, c.expected_width);
    EXPECT_EQ(size.height, c.expected_height);
  }
}

}  // namespace
}  // namespace orvak::app::panel_windows
