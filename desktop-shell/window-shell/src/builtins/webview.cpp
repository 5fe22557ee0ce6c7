// The webview group: where the calling webview sits in its window, and the developer tools.
// Every window holds exactly one webview, under the window's label.
#include <webkit2/webkit2.h>

#include <mutex>

#include "builtins/builtin.hpp"
#include "builtins/geometry.hpp"

namespace orvak::shell::detail {
namespace {

template <class F>
void on_webview(BuiltinCall& c, F fn) {
  if (!c.caller.webview) return c.call.reply.err(std::string(window_gone_error));
  fn(c.caller.webview);
}

GtkAllocation allocation_of(WebKitWebView* view) {
  GtkAllocation a{};
  gtk_widget_get_allocation(GTK_WIDGET(view), &a);
  return a;
}

// Relative to the window's client area.
void webview_position(BuiltinCall& c) {
  on_webview(c, [&c](WebKitWebView* view) {
    const GtkAllocation a = allocation_of(view);
    c.call.reply.ok(physical_position(a.x, a.y, gtk_widget_get_scale_factor(GTK_WIDGET(view))));
  });
}

void webview_size(BuiltinCall& c) {
  on_webview(c, [&c](WebKitWebView* view) {
    const GtkAllocation a = allocation_of(view);
    c.call.reply.ok(
        physical_size(a.width, a.height, gtk_widget_get_scale_factor(GTK_WIDGET(view))));
  });
}

void get_all_webviews(BuiltinCall& c) {
  nlohmann::json list = nlohmann::json::array();
  {
    std::lock_guard lock(c.core.windows_mutex);
    for (const auto& [label, record] : c.core.windows) {
      if (record && record->alive) list.push_back({{"label", label}, {"windowLabel", label}});
    }
  }
  c.call.reply.ok(list);
}

// Opens the web inspector of the calling webview, or closes it when it is open.
void internal_toggle_devtools(BuiltinCall& c) {
  on_webview(c, [&c](WebKitWebView* view) {
    WebKitSettings* settings = webkit_web_view_get_settings(view);
    if (!webkit_settings_get_enable_developer_extras(settings)) {
      webkit_settings_set_enable_developer_extras(settings, TRUE);
    }
    WebKitWebInspector* inspector = webkit_web_view_get_inspector(view);
    if (webkit_web_inspector_get_web_view(inspector)) {
      webkit_web_inspector_close(inspector);
    } else {
      webkit_web_inspector_show(inspector);
    }
    c.call.reply.ok(nullptr);
  });
}

constexpr Builtin table[] = {
    {"plugin:webview|get_all_webviews", get_all_webviews},
    {"plugin:webview|internal_toggle_devtools", internal_toggle_devtools},
    {"plugin:webview|webview_position", webview_position},
    {"plugin:webview|webview_size", webview_size},
};

}  // namespace

std::span<const Builtin> webview_builtins() {
  return table;
}

}  // namespace orvak::shell::detail
