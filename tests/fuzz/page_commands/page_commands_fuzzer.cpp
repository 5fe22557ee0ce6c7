// Page input of any shape reaches the speak run, the window label, the sizes and the address
// check: whatever it is, the results keep their bounds and nothing crashes.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "panel_windows/panel_address.hpp"
#include "panel_windows/panel_window_options.hpp"
#include "speech/speak_run.hpp"
#include "window_ctl/window_ops.hpp"

namespace {

// Copies with memcpy because fuzz bytes need not be aligned for a double; any bit pattern can come
// out, NaN and infinity included. With too few bytes left it returns 0 and consumes nothing, so
// those bytes stay for the text.
double take_double(std::string_view& data) {
  double value = 0;
  if (data.size() >= sizeof value) {
    std::memcpy(&value, data.data(), sizeof value);
    data.remove_prefix(sizeof value);
  }
  return value;
}

void check(bool condition) {
  if (!condition) std::abort();
}

bool label_character(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  std::string_view data(reinterpret_cast<const char*>(bytes), size);
  const double width = take_double(data);
  const double height = take_double(data);
  // What follows the two doubles is split at the first newline: "hi\nde" gives text "hi" and lang
  // "de". Without a newline, the whole rest is text and lang is empty.
  const auto split = data.find('\n');
  const std::string_view text = data.substr(0, split);
  const std::string_view lang = split == std::string_view::npos ? "" : data.substr(split + 1);

  using namespace orvak::app;
  // The width also serves as the speech rate, so the rate too can be any float.
  if (const auto args = speech::speak_arguments(text, lang, static_cast<float>(width))) {
    // The text comes last, behind "--", and may be a shortened prefix of the input but never
    // altered.
    check(args->size() == 6 && (*args)[4] == "--" && text.starts_with(args->back()));
    const int rate = std::atoi((*args)[1].c_str());
    check(rate >= -90 && rate <= 100);
    check((*args)[3].find_first_of("-_") == std::string::npos);
  }
  const std::string label = panel_windows::window_label(text);
  check(!label.empty() && label.size() <= panel_windows::max_label_length);
  for (char c : label) check(label_character(c));

  // The bounds must hold for NaN, infinite, negative and zero sizes too.
  const auto ctl = window_ctl::size_op_size(width, height);
  check(ctl.width >= 320 && ctl.width <= 7680 && ctl.height >= 240 && ctl.height <= 4320);
  const auto panel = panel_windows::panel_window_size(width, height);
  check(panel.width >= 480 && panel.width <= 7680 && panel.height >= 360 && panel.height <= 4320);

  if (const auto address = panel_windows::check_panel_address(
          "https://app.orvak.io/app/dictionary?standalone=1&sv=1.0.0.15", text)) {
    check(address->starts_with("https://app.orvak.io"));
  }
  (void)window_ctl::op_named(text);
  return 0;
}
