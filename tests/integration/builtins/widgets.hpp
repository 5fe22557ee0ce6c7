// Finding the shell's widgets in a real window, as a user would see them: by type and text.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <string>
#include <string_view>
#include <vector>

namespace orvak::shell::test {

inline std::vector<GtkWidget*> children_of(GtkWidget* container) {
  std::vector<GtkWidget*> out;
  if (!GTK_IS_CONTAINER(container)) return out;
  GList* list = gtk_container_get_children(GTK_CONTAINER(container));
  for (GList* c = list; c; c = c->next) out.push_back(GTK_WIDGET(c->data));
  g_list_free(list);
  return out;
}

// The text a menu item shows (its label, wherever in the item it sits).
inline std::string item_text(GtkWidget* widget) {
  if (GTK_IS_LABEL(widget)) return gtk_label_get_text(GTK_LABEL(widget));
  for (GtkWidget* child : children_of(widget)) {
    std::string text = item_text(child);
    if (!text.empty()) return text;
  }
  return "";
}

// The item showing `text` in `shell` or in any of its submenus.
inline GtkWidget* find_item(GtkWidget* shell, std::string_view text) {
  for (GtkWidget* item : children_of(shell)) {
    if (!GTK_IS_MENU_ITEM(item)) continue;
    if (item_text(item) == text) return item;
    if (GtkWidget* sub = gtk_menu_item_get_submenu(GTK_MENU_ITEM(item)))
      if (GtkWidget* found = find_item(sub, text)) return found;
  }
  return nullptr;
}

inline GtkWindow* toplevel_titled(std::string_view title) {
  GtkWindow* found = nullptr;
  GList* list = gtk_window_list_toplevels();
  for (GList* w = list; w; w = w->next) {
    const char* t = gtk_window_get_title(GTK_WINDOW(w->data));
    if (t && title == t) found = GTK_WINDOW(w->data);
  }
  g_list_free(list);
  return found;
}

// Menus shown as popups right now.
inline std::vector<GtkWidget*> mapped_popup_menus() {
  std::vector<GtkWidget*> out;
  GList* list = gtk_window_list_toplevels();
  for (GList* w = list; w; w = w->next) {
    GtkWidget* child = gtk_bin_get_child(GTK_BIN(w->data));
    if (child && GTK_IS_MENU(child) && gtk_widget_get_mapped(child)) out.push_back(child);
  }
  g_list_free(list);
  return out;
}

}  // namespace orvak::shell::test
