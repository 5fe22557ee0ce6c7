// The GTK widgets that show a menu node: a menu bar, a popup menu or a tray icon's menu, with an
// item widget for each item. Every view holds a reference to its node, and the node a list of
// its live views, so a change of the node (its text, its items) shows everywhere at once.
// Main thread only.
#pragma once

#include <gtk/gtk.h>

#include <memory>
#include <vector>

#include "builtins/menu_node.hpp"

namespace orvak::shell::detail {

// Where a view lives: the window its predefined items act on (copy, minimize, ...), and the
// window's accelerator group when the view is a menu bar (else accelerators are only shown).
struct ViewContext {
  std::weak_ptr<WindowRecord> window;
  GtkAccelGroup* accel = nullptr;
};

struct ItemView {
  GtkWidget* item;
  GtkWidget* label;
  GtkWidget* image;
  ViewContext context;
  guint key = 0;
  GdkModifierType mods{};
};

struct ShellView {
  GtkWidget* shell;
  ViewContext context;
};

struct MenuViews {
  std::vector<ItemView> items;
  std::vector<ShellView> shells;
  // Set while the shell changes a check item's widgets, so their toggling is not taken for
  // the user's.
  bool syncing = false;
};

// A new view of a node that holds items: a menu bar (for a window) or a menu (popup, tray).
GtkWidget* build_menu_bar(const std::shared_ptr<MenuNode>& menu, const ViewContext& context);
GtkWidget* build_menu(const std::shared_ptr<MenuNode>& menu, const ViewContext& context);

// After a change of `node`'s items: every view of it gets its item widgets anew.
void refresh_items(MenuNode& node);
// After a change of `node`'s text, enabled or checked state, accelerator or icon.
void refresh_item(MenuNode& node);

// The name and payload of the event an item's activation sends to its webview's page.
inline constexpr std::string_view menu_event = "shell://menu-item";

}  // namespace orvak::shell::detail
