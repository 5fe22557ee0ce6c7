// libayatana-appindicator3, opened when a page first asks for a tray icon. Linked in, it and the
// libraries it brings are loaded and relocated before main() on every start, though most runs
// never show a tray icon.
#pragma once

#include <libayatana-appindicator/app-indicator.h>

#include <expected>
#include <string>

namespace orvak::shell::detail {

struct IndicatorLibrary {
  decltype(&::app_indicator_new_with_path) new_with_path;
  decltype(&::app_indicator_set_status) set_status;
  decltype(&::app_indicator_set_icon_theme_path) set_icon_theme_path;
  decltype(&::app_indicator_set_icon_full) set_icon_full;
  decltype(&::app_indicator_set_title) set_title;
  decltype(&::app_indicator_set_menu) set_menu;
};

// The library, opened once per process (thread-safe), or why it cannot be had.
std::expected<const IndicatorLibrary*, std::string> indicator_library();

}  // namespace orvak::shell::detail
