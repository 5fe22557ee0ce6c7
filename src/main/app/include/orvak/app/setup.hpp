// The setup hook: managed state, the start-up hand-off, the main window with its init script,
// the webview hooks and, with the shared sign-in on, the focus re-check and the watcher.
#pragma once

#include <expected>
#include <string>

#include "orvak/shell/app.hpp"

namespace orvak::app {

inline constexpr shell::LogicalSize main_window_size{1280, 800};
inline constexpr shell::LogicalSize main_window_min_size{480, 360};

// The hook owns the window title and the start address until it returns.
shell::SetupHook make_app_setup(std::string window_title, std::string start_address);

std::expected<void, std::string> app_setup(shell::App& app, const std::string& window_title,
                                           const std::string& start_address);

}  // namespace orvak::app
