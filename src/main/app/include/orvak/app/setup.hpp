// The setup hook: managed state, the start-up hand-off, the main window with its init script,
// the webview hooks and, with the shared sign-in on, the focus re-check and the watcher.
#pragma once

#include <expected>
#include <memory>
#include <string>

#include "orvak/app/setup_steps.hpp"
#include "orvak/shell/app.hpp"

namespace orvak::app {

inline constexpr shell::LogicalSize main_window_size{1280, 800};
inline constexpr shell::LogicalSize main_window_min_size{480, 360};

// The hook owns the window title and the start address until it returns, and shares the
// hand-off with whoever began it. A hand-off not begun runs inside the hook.
shell::SetupHook make_app_setup(
    std::string window_title, std::string start_address,
    std::shared_ptr<StartHandoff> handoff = std::make_shared<StartHandoff>());

std::expected<void, std::string> app_setup(shell::App& app, const std::string& window_title,
                                           const std::string& start_address, StartHandoff& handoff);

}  // namespace orvak::app
