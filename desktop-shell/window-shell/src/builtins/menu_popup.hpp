// A menu shown as a popup in a window, until the user picks an item or dismisses it.
// Main thread only.
#pragma once

#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace orvak::shell::detail {

struct AppCore;
struct WindowRecord;
class MenuNode;

// At `at` (logical pixels from the webview's top left corner), else at the pointer.
std::expected<void, std::string> popup_menu(AppCore& core, WindowRecord& window,
                                            const std::shared_ptr<MenuNode>& menu,
                                            std::optional<std::pair<double, double>> at);

}  // namespace orvak::shell::detail
