#include "builtins/menu_popup.hpp"

#include "app_core.hpp"
#include "builtins/builtin_state.hpp"
#include "builtins/menu_view.hpp"

namespace orvak::shell::detail {

namespace {

gboolean destroy_later(gpointer widget) {
  gtk_widget_destroy(GTK_WIDGET(widget));
  g_object_unref(widget);
  return G_SOURCE_REMOVE;
}

// Closed: the menu goes once GTK is done with the click that closed it (an item's activation
// comes after the hide).
void on_hidden(GtkWidget* menu, gpointer) {
  g_idle_add(destroy_later, g_object_ref(menu));
}

}  // namespace

std::expected<void, std::string> popup_menu(AppCore& core, WindowRecord& window,
                                            const std::shared_ptr<MenuNode>& menu,
                                            std::optional<std::pair<double, double>> at) {
  if (!window.webview || !window.window) return std::unexpected(std::string(window_gone_error));
  GtkWidget* anchor = GTK_WIDGET(window.webview);
  GdkWindow* gdk = gtk_widget_get_window(anchor);
  if (!gdk || !gtk_widget_get_mapped(anchor))
    return std::unexpected(std::string("the window is not on screen"));
  GdkRectangle rect{0, 0, 1, 1};
  GdkSeat* seat = gdk_display_get_default_seat(gdk_window_get_display(gdk));
  GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
  if (at) {
    rect.x = static_cast<int>(at->first);
    rect.y = static_cast<int>(at->second);
  } else if (pointer) {
    gdk_window_get_device_position(gdk, pointer, &rect.x, &rect.y, nullptr);
  }
  // The call comes from the page, not from a click GTK saw: the popup's grab needs an event to
  // go by, so it gets one made for it at the pointer.
  GdkEvent* trigger = gdk_event_new(GDK_BUTTON_PRESS);
  trigger->button.window = GDK_WINDOW(g_object_ref(gdk));
  trigger->button.time = GDK_CURRENT_TIME;
  trigger->button.button = 3;
  if (pointer) gdk_event_set_device(trigger, pointer);
  GtkWidget* popup = build_menu(menu, ViewContext{shared_record(core, window), nullptr});
  gtk_menu_attach_to_widget(GTK_MENU(popup), anchor, nullptr);
  g_signal_connect(popup, "hide", G_CALLBACK(on_hidden), nullptr);
  gtk_menu_popup_at_rect(GTK_MENU(popup), gdk, &rect, GDK_GRAVITY_NORTH_WEST,
                         GDK_GRAVITY_NORTH_WEST, trigger);
  gdk_event_free(trigger);
  return {};
}

}  // namespace orvak::shell::detail
