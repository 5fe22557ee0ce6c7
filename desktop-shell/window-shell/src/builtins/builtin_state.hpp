// What the built-ins keep for one webview (its resources, its window menu) and for the whole
// application (the application menu, the tray icons by id). Main thread only; the webview's
// share is released when the webview goes.
#pragma once

#include <gtk/gtk.h>

#include <map>
#include <memory>
#include <string>

#include "builtins/menu_node.hpp"
#include "builtins/resource_table.hpp"

namespace orvak::shell::detail {

struct AppCore;
class TrayIcon;

struct WebviewBuiltins {
  ResourceTable resources;
  // The menu set for this window alone; it wins over the application menu.
  std::shared_ptr<MenuNode> window_menu;
  // The menu bar shown above the webview, and the accelerator group its items use.
  GtkWidget* bar = nullptr;
  GtkAccelGroup* accel = nullptr;
};

struct AppBuiltins {
  std::shared_ptr<MenuNode> app_menu;
  std::weak_ptr<WindowRecord> app_menu_owner;
  // Tray icon ids are one name space for the application: the desktop shows them side by side.
  std::map<std::string, std::weak_ptr<TrayIcon>, std::less<>> trays;
};

// Made on first use.
WebviewBuiltins& builtins_of(WindowRecord& record);
AppBuiltins& builtins_of(AppCore& core);

// The shared handle of a window's record, for what must outlive a call (empty once it is gone).
std::shared_ptr<WindowRecord> shared_record(AppCore& core, WindowRecord& record);

// The webview of `record` is going: its resources go with it, and the application menu if it
// made that.
void release_builtins(AppCore& core, WindowRecord& record);

}  // namespace orvak::shell::detail
