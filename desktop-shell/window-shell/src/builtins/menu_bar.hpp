// The menu bar above a window's webview: the window's own menu when its page set one, else the
// application menu. Main thread only.
#pragma once

#include <memory>

namespace orvak::shell::detail {

struct AppCore;
struct WindowRecord;
class MenuNode;

// Shows the menu bar that `record` should have now (none, its own, the application's).
void show_menu_bar(AppCore& core, WindowRecord& record);
// For a window just made: the application menu, if there is one.
void show_app_menu_bar(AppCore& core, WindowRecord& record);

void set_window_menu(AppCore& core, WindowRecord& record, std::shared_ptr<MenuNode> menu);
// The application menu goes on every window without a menu of its own, now and later; it
// belongs to `owner`'s webview and goes when that goes.
void set_app_menu(AppCore& core, WindowRecord& owner, std::shared_ptr<MenuNode> menu);

}  // namespace orvak::shell::detail
