/*
 * Chooses and rebuilds the menu bar of a window. Both setters store the menu first and then call
 * show_menu_bar, which reads the stored menus, the window's own before the application's.
 */
#include "builtins/menu_bar.hpp"

#include <vector>

#include "app_core.hpp"
#include "builtins/builtin_state.hpp"
#include "builtins/menu_view.hpp"

namespace orvak::shell::detail {

namespace {

std::vector<std::shared_ptr<WindowRecord>> open_windows(AppCore& core) {
  std::vector<std::shared_ptr<WindowRecord>> all;
  // The lock covers only the copying; the shared pointers keep the records alive while the caller
  // rebuilds the bars without it.
  std::lock_guard lock(core.windows_mutex);
  for (auto& [label, r] : core.windows)
    if (r && r->alive && r->content) all.push_back(r);
  return all;
}

}  // namespace

void show_menu_bar(AppCore& core, WindowRecord& record) {
  if (!record.content || !record.window) return;
  WebviewBuiltins& mine = builtins_of(record);
  std::shared_ptr<MenuNode> menu = mine.window_menu;
  if (!menu && core.builtins) menu = core.builtins->app_menu;
  // The old bar goes before the test for a menu, so a window left with none also loses its bar.
  if (mine.bar) {
    gtk_widget_destroy(mine.bar);
    mine.bar = nullptr;
  }
  if (!menu) return;
  // Made once for each window and reused by later bars.
  if (!mine.accel) {
    mine.accel = gtk_accel_group_new();
    gtk_window_add_accel_group(record.window, mine.accel);
    g_object_unref(mine.accel);  // the window holds it
  }
  mine.bar = build_menu_bar(menu, ViewContext{shared_record(core, record), mine.accel});
  // The bar may be destroyed with the window before the built-ins let go of it.
  g_signal_connect(mine.bar, "destroy", G_CALLBACK(gtk_widget_destroyed), &mine.bar);
  gtk_box_pack_start(record.content, mine.bar, FALSE, FALSE, 0);
  gtk_widget_show(mine.bar);
}

void show_app_menu_bar(AppCore& core, WindowRecord& record) {
  if (core.builtins && core.builtins->app_menu) show_menu_bar(core, record);
}

void set_window_menu(AppCore& core, WindowRecord& record, std::shared_ptr<MenuNode> menu) {
  // A null menu makes the window fall back to the application menu.
  builtins_of(record).window_menu = std::move(menu);
  show_menu_bar(core, record);
}

void set_app_menu(AppCore& core, WindowRecord& owner, std::shared_ptr<MenuNode> menu) {
  AppBuiltins& app = builtins_of(core);
  app.app_menu = std::move(menu);
  app.app_menu_owner = shared_record(core, owner);
  // Windows with a menu of their own are skipped, as their bar would not change.
  for (auto& r : open_windows(core))
    if (!builtins_of(*r).window_menu) show_menu_bar(core, *r);
}

}  // namespace orvak::shell::detail
