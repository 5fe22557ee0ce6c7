// The window group: what a page may read of its own window, and the maximize toggle. Pages
// change their windows through the application's own commands, never through these.
#include <gtk/gtk.h>

#include <mutex>

#include "builtins/builtin.hpp"
#include "builtins/geometry.hpp"
#include "gobject.hpp"

namespace orvak::shell::detail {
namespace {

// Null when the calling window is already destroyed. The queries below pass the result to GTK
// unchecked, because answer tests it first; a handler listed without answer has to test it itself
// before using it.
GtkWindow* window_of(BuiltinCall& c) {
  return c.caller.window;
}
int scale_of(BuiltinCall& c) {
  return gtk_widget_get_scale_factor(GTK_WIDGET(window_of(c)));
}

// A window that is not yet realized has no GdkWindow. It then reports no state bits, so the
// fullscreen, minimized and always-on-top queries built on this answer false instead of failing.
GdkWindowState state_of(BuiltinCall& c) {
  GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window_of(c)));
  return gdk ? gdk_window_get_state(gdk) : GdkWindowState{};
}

// Every query of this group answers from the calling window; one that is already destroyed
// answers the shell's text for it.
using Query = nlohmann::json (*)(BuiltinCall&);
// Turns a query into a handler of the shape the table takes: the query is a template argument, so
// each instance is a plain function. The null test here is what lets the queries use the window
// without one, and it makes sure that a call gets either the error or the value, not both.
template <Query get>
void answer(BuiltinCall& c) {
  if (!window_of(c)) return c.call.reply.err(std::string(window_gone_error));
  c.call.reply.ok(get(c));
}

nlohmann::json title(BuiltinCall& c) {
  // GTK returns null for a window without a title, and a std::string must not be built from null,
  // so the page gets an empty string.
  const char* t = gtk_window_get_title(window_of(c));
  return std::string(t ? t : "");
}
nlohmann::json scale_factor(BuiltinCall& c) {
  // The cast makes this a floating-point JSON number: a factor of 2 is written as 2.0.
  return static_cast<double>(scale_of(c));
}
nlohmann::json is_focused(BuiltinCall& c) {
  // GTK answers with a gboolean, which is an int. The comparison makes it a bool, so the page
  // receives true or false and not 1 or 0; the other yes-or-no queries do the same.
  return gtk_window_is_active(window_of(c)) != 0;
}
nlohmann::json is_maximized(BuiltinCall& c) {
  return gtk_window_is_maximized(window_of(c)) != 0;
}
nlohmann::json is_fullscreen(BuiltinCall& c) {
  return (state_of(c) & GDK_WINDOW_STATE_FULLSCREEN) != 0;
}
nlohmann::json is_minimized(BuiltinCall& c) {
  return (state_of(c) & GDK_WINDOW_STATE_ICONIFIED) != 0;
}
nlohmann::json is_always_on_top(BuiltinCall& c) {
  return (state_of(c) & GDK_WINDOW_STATE_ABOVE) != 0;
}
nlohmann::json is_decorated(BuiltinCall& c) {
  return gtk_window_get_decorated(window_of(c)) != 0;
}
nlohmann::json is_closable(BuiltinCall& c) {
  return gtk_window_get_deletable(window_of(c)) != 0;
}
nlohmann::json is_resizable(BuiltinCall& c) {
  return gtk_window_get_resizable(window_of(c)) != 0;
}
// GTK offers maximizing exactly for resizable windows, and minimizing always.
nlohmann::json is_maximizable(BuiltinCall& c) {
  return is_resizable(c);
}
// The window is not looked at, yet a destroyed one still gets the error, since answer tests it
// before calling this.
nlohmann::json is_minimizable(BuiltinCall&) {
  return true;
}
nlohmann::json is_enabled(BuiltinCall& c) {
  return gtk_widget_get_sensitive(GTK_WIDGET(window_of(c))) != 0;
}
nlohmann::json is_visible(BuiltinCall& c) {
  // This reads GTK's visible flag, not what the user can see: a minimized or covered window can
  // still answer true.
  return gtk_widget_is_visible(GTK_WIDGET(window_of(c))) != 0;
}

// The client area, without the window manager's frame.
nlohmann::json inner_size(BuiltinCall& c) {
  int width = 0, height = 0;
  // GTK measures in logical pixels, so the scale factor goes along with the sizes to
  // physical_size.
  gtk_window_get_size(window_of(c), &width, &height);
  return physical_size(width, height, scale_of(c));
}

nlohmann::json inner_position(BuiltinCall& c) {
  int x = 0, y = 0;
  // Only a realized window has a GdkWindow whose origin on the screen can be asked for; before
  // that, the position GTK holds for the window is used.
  if (GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window_of(c)))) {
    gdk_window_get_origin(gdk, &x, &y);
  } else {
    gtk_window_get_position(window_of(c), &x, &y);
  }
  return physical_position(x, y, scale_of(c));
}

// The window with the window manager's frame; before the window is on screen, its client area.
GdkRectangle frame_of(BuiltinCall& c) {
  GdkRectangle frame{};
  // Both branches fill all four fields in logical pixels, so outer_size and outer_position can
  // apply the scale factor in the same way whichever branch ran.
  if (GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window_of(c)))) {
    gdk_window_get_frame_extents(gdk, &frame);
  } else {
    gtk_window_get_position(window_of(c), &frame.x, &frame.y);
    gtk_window_get_size(window_of(c), &frame.width, &frame.height);
  }
  return frame;
}

nlohmann::json outer_size(BuiltinCall& c) {
  const GdkRectangle frame = frame_of(c);
  return physical_size(frame.width, frame.height, scale_of(c));
}

nlohmann::json outer_position(BuiltinCall& c) {
  const GdkRectangle frame = frame_of(c);
  return physical_position(frame.x, frame.y, scale_of(c));
}

// "dark" when the desktop asks applications for a dark look, else "light".
nlohmann::json theme(BuiltinCall& c) {
  GtkSettings* settings = gtk_widget_get_settings(GTK_WIDGET(window_of(c)));
  gboolean prefer_dark = FALSE;
  gchar* theme_name = nullptr;
  if (settings) {
    g_object_get(settings, "gtk-application-prefer-dark-theme", &prefer_dark, "gtk-theme-name",
                 &theme_name, nullptr);
  }
  // g_object_get hands over a newly allocated copy of the theme name, which is freed when this
  // goes out of scope. The view `name` points into that copy and must not be used beyond this
  // function.
  const GCharPtr owned(theme_name);
  const std::string_view name = theme_name ? theme_name : "";
  // Either sign is enough: the preference flag, or a theme name with a dark ending. "Adwaita-dark"
  // and "Adwaita:dark" both count, while "Darkness" does not, because only the ending is compared,
  // in lower case.
  const bool dark = prefer_dark || name.ends_with("-dark") || name.ends_with(":dark");
  return dark ? "dark" : "light";
}

// Stands in the table without answer because it reads the shell's list and not the calling window.
void get_all_windows(BuiltinCall& c) {
  nlohmann::json labels = nlohmann::json::array();
  {
    // The lock covers only the copying of the labels; it is released at the end of this block,
    // before the reply is sent, so no reply code runs while the mutex is held.
    std::lock_guard lock(c.core.windows_mutex);
    for (const auto& [label, record] : c.core.windows) {
      if (record && record->alive) labels.push_back(label);
    }
  }
  c.call.reply.ok(labels);
}

GdkDisplay* display_of(BuiltinCall& c) {
  return gtk_widget_get_display(GTK_WIDGET(window_of(c)));
}

nlohmann::json available_monitors(BuiltinCall& c) {
  GdkDisplay* display = display_of(c);
  nlohmann::json list = nlohmann::json::array();
  for (int i = 0, n = gdk_display_get_n_monitors(display); i < n; ++i) {
    // GDK may return null for an index, for which no entry is added, so the list can be shorter
    // than the count.
    if (GdkMonitor* m = gdk_display_get_monitor(display, i)) list.push_back(monitor_json(m));
  }
  return list;
}

nlohmann::json monitor_or_null(GdkMonitor* monitor) {
  return monitor ? monitor_json(monitor) : nlohmann::json(nullptr);
}

nlohmann::json current_monitor(BuiltinCall& c) {
  GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window_of(c)));
  // A window that is not yet realized is on no monitor, so the answer is null and not an error.
  return monitor_or_null(gdk ? gdk_display_get_monitor_at_window(display_of(c), gdk) : nullptr);
}

nlohmann::json primary_monitor(BuiltinCall& c) {
  return monitor_or_null(gdk_display_get_primary_monitor(display_of(c)));
}

// {x, y} in physical pixels: the monitor that holds the point, or null.
void monitor_from_point(BuiltinCall& c) {
  const auto* args = std::get_if<nlohmann::json>(&c.call.args);
  double x = 0, y = 0;
  // The keys are checked in this order, so when both are missing the error names x. Both must be
  // numbers before the window is looked at, so bad arguments are reported even for a destroyed
  // window.
  for (auto [key, out] : {std::pair{"x", &x}, std::pair{"y", &y}}) {
    const auto it = args && args->is_object() ? args->find(key) : nlohmann::json::const_iterator{};
    // The first two tests must stay in front: without an object, `it` is a default iterator that
    // belongs to no container and may not be compared with end().
    if (!args || !args->is_object() || it == args->end() || !it->is_number()) {
      return c.call.reply.err("invalid args `" + std::string(key) + "` for command `" +
                              c.call.name + "`: expected a number");
    }
    *out = it->get<double>();
  }
  if (!window_of(c)) return c.call.reply.err(std::string(window_gone_error));
  GdkDisplay* display = display_of(c);
  for (int i = 0, n = gdk_display_get_n_monitors(display); i < n; ++i) {
    GdkMonitor* m = gdk_display_get_monitor(display, i);
    if (!m) continue;
    const int scale = gdk_monitor_get_scale_factor(m);
    GdkRectangle g{};
    gdk_monitor_get_geometry(m, &g);
    const double left = g.x * scale, top = g.y * scale;
    // The right and bottom edges are excluded, so a point on the border of two adjoining monitors
    // matches just one. With geometry x 1920, width 1920 and scale 2, the monitor covers x from
    // 3840 up to but not including 7680. Should monitors overlap, the first in GDK's order wins.
    if (x >= left && x < left + g.width * scale && y >= top && y < top + g.height * scale) {
      return c.call.reply.ok(monitor_json(m));
    }
  }
  c.call.reply.ok(nullptr);
}

// Where the pointer is on the screen, in physical pixels.
nlohmann::json cursor_position(BuiltinCall& c) {
  double x = 0, y = 0;
  GdkSeat* seat = gdk_display_get_default_seat(display_of(c));
  // A display can lack a seat or a pointer; x and y then stay 0 and the page gets {0, 0}, not an
  // error.
  if (GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr) {
    gdk_device_get_position_double(pointer, nullptr, &x, &y);
  }
  const int scale = scale_of(c);
  // A pointer at (100.5, 40) with scale 2 is reported as (201, 80).
  return nlohmann::json{{"x", x * scale}, {"y", y * scale}};
}

// The shell's own maximize toggle, as a window's title bar offers it: only for resizable
// windows.
void internal_toggle_maximize(BuiltinCall& c) {
  GtkWindow* w = window_of(c);
  if (!w) return c.call.reply.err(std::string(window_gone_error));
  // For a window that is not resizable nothing happens, and the call still succeeds with null.
  if (gtk_window_get_resizable(w)) {
    if (gtk_window_is_maximized(w)) {
      gtk_window_unmaximize(w);
    } else {
      // This only asks the window manager. The reply below does not wait for the change, so
      // is_maximized may still give the old answer right afterwards.
      gtk_window_maximize(w);
    }
  }
  c.call.reply.ok(nullptr);
}

// Queries of windows that exist only on other platforms (a phone's activity, a tablet's scene).
void other_platforms_only(BuiltinCall& c) {
  c.call.reply.err(c.call.name + " exists only on other platforms; a desktop window has none");
}

// Maps full command names to handlers; dispatch in ipc.cpp looks a call up by its whole name,
// prefix included. Queries that use the calling window go in through answer; a function listed
// bare sends its own reply and must do so on every path. The rows are in name order.
constexpr Builtin table[] = {
    {"plugin:window|activity_name", other_platforms_only},
    {"plugin:window|available_monitors", answer<available_monitors>},
    {"plugin:window|current_monitor", answer<current_monitor>},
    {"plugin:window|cursor_position", answer<cursor_position>},
    {"plugin:window|get_all_windows", get_all_windows},
    {"plugin:window|inner_position", answer<inner_position>},
    {"plugin:window|inner_size", answer<inner_size>},
    {"plugin:window|internal_toggle_maximize", internal_toggle_maximize},
    {"plugin:window|is_always_on_top", answer<is_always_on_top>},
    {"plugin:window|is_closable", answer<is_closable>},
    {"plugin:window|is_decorated", answer<is_decorated>},
    {"plugin:window|is_enabled", answer<is_enabled>},
    {"plugin:window|is_focused", answer<is_focused>},
    {"plugin:window|is_fullscreen", answer<is_fullscreen>},
    {"plugin:window|is_maximizable", answer<is_maximizable>},
    {"plugin:window|is_maximized", answer<is_maximized>},
    {"plugin:window|is_minimizable", answer<is_minimizable>},
    {"plugin:window|is_minimized", answer<is_minimized>},
    {"plugin:window|is_resizable", answer<is_resizable>},
    {"plugin:window|is_visible", answer<is_visible>},
    {"plugin:window|monitor_from_point", monitor_from_point},
    {"plugin:window|outer_position", answer<outer_position>},
    {"plugin:window|outer_size", answer<outer_size>},
    {"plugin:window|primary_monitor", answer<primary_monitor>},
    {"plugin:window|scale_factor", answer<scale_factor>},
    {"plugin:window|scene_identifier", other_platforms_only},
    {"plugin:window|theme", answer<theme>},
    {"plugin:window|title", answer<title>},
};

}  // namespace

// The span points into the constexpr table, which lasts as long as the program, so callers may
// keep it.
std::span<const Builtin> window_builtins() {
  return table;
}

}  // namespace orvak::shell::detail
