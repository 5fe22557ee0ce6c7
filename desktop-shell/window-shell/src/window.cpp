// Window operations. Each one is a request on the window's record, run on the main thread.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>

#include "app_core.hpp"

namespace orvak::shell {

namespace detail {
void set_min_size(GtkWindow* window, const std::optional<LogicalSize>& size);
}

namespace {

using detail::WindowRecord;

using AfterClear = std::move_only_function<void()>;

void on_browsing_data_cleared(GObject* source, GAsyncResult* result, gpointer data) {
  const std::unique_ptr<AfterClear> then(static_cast<AfterClear*>(data));
  GError* error = nullptr;
  // The clear's own outcome is not looked at: what follows it goes ahead either way.
  webkit_website_data_manager_clear_finish(WEBKIT_WEBSITE_DATA_MANAGER(source), result, &error);
  if (error != nullptr) g_error_free(error);
  try {
    (*then)();
  } catch (...) {
    std::fputs("window shell: a task after clearing browsing data threw; it was dropped\n", stderr);
  }
}

int pixels(double logical) {
  if (!std::isfinite(logical) || logical < 1) return 1;
  if (logical > 1e6) return 1000000;
  return static_cast<int>(std::lround(logical));
}

// Moves the window so that the frame it will have at `inner` (its own size when absent) is
// centred in its monitor's work area. Answers whether it was already there.
bool centre_frame(GtkWindow* window, GdkWindow* gdk, std::optional<std::pair<int, int>> inner) {
  GdkDisplay* display = gdk_window_get_display(gdk);
  GdkMonitor* monitor = gdk_display_get_monitor_at_window(display, gdk);
  if (!monitor) return true;
  GdkRectangle area;
  gdk_monitor_get_workarea(monitor, &area);
  GdkRectangle frame;
  gdk_window_get_frame_extents(gdk, &frame);
  int width = 0, height = 0;
  gtk_window_get_size(window, &width, &height);
  // A pending resize is not in the frame yet: centre the frame that the size asked for will have.
  const int frame_w = frame.width - width + (inner ? inner->first : width);
  const int frame_h = frame.height - height + (inner ? inner->second : height);
  const int x = area.x + (area.width - frame_w) / 2, y = area.y + (area.height - frame_h) / 2;
  if (std::abs(frame.x - x) <= 1 && std::abs(frame.y - y) <= 1) return true;
  gtk_window_move(window, x, y);
  return false;
}

void center_now(WindowRecord& r) {
  GtkWindow* window = r.window;
  GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window));
  if (!gdk) {
    // Not mapped yet: the window manager places it centred when it is shown.
    gtk_window_set_position(window, GTK_WIN_POS_CENTER);
    return;
  }
  centre_frame(window, gdk, r.requested_size);
  r.centre_until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
}

}  // namespace

void detail::recentre_if_settling(WindowRecord& r) {
  if (!r.window) return;
  GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(r.window));
  if (!gdk) return;
  int width = 0, height = 0;
  gtk_window_get_size(r.window, &width, &height);
  const bool at_request = !r.requested_size || *r.requested_size == std::pair{width, height};
  if (std::chrono::steady_clock::now() > r.centre_until) {
    if (at_request) r.requested_size.reset();
    return;
  }
  constexpr auto unsettled = GDK_WINDOW_STATE_MAXIMIZED | GDK_WINDOW_STATE_FULLSCREEN;
  if ((gdk_window_get_state(gdk) & unsettled) || !at_request) return;
  if (centre_frame(r.window, gdk, std::nullopt)) {
    r.centre_until = {};
    r.requested_size.reset();
  }
}

bool Window::alive() const {
  auto r = record_.lock();
  return r && r->alive;
}

Result Window::show() const {
  return app_->window_request(record_,
                              [](WindowRecord& r) { gtk_widget_show(GTK_WIDGET(r.window)); });
}

Result Window::hide() const {
  return app_->window_request(record_,
                              [](WindowRecord& r) { gtk_widget_hide(GTK_WIDGET(r.window)); });
}

Result Window::focus() const {
  return app_->window_request(record_, [](WindowRecord& r) {
    gtk_widget_show(GTK_WIDGET(r.window));
    gtk_window_present(r.window);
    gtk_widget_grab_focus(GTK_WIDGET(r.webview));
  });
}

Result Window::close() const {
  return app_->window_request(record_, [](WindowRecord& r) { gtk_window_close(r.window); });
}

Result Window::center() const {
  return app_->window_request(record_, [](WindowRecord& r) { center_now(r); });
}

Result Window::maximize() const {
  return app_->window_request(record_, [](WindowRecord& r) { gtk_window_maximize(r.window); });
}

Result Window::unmaximize() const {
  return app_->window_request(record_, [](WindowRecord& r) { gtk_window_unmaximize(r.window); });
}

Result Window::set_fullscreen(bool on) const {
  return app_->window_request(record_, [on](WindowRecord& r) {
    if (on)
      gtk_window_fullscreen(r.window);
    else
      gtk_window_unfullscreen(r.window);
  });
}

Result Window::set_decorations(bool on) const {
  return app_->window_request(record_,
                              [on](WindowRecord& r) { gtk_window_set_decorated(r.window, on); });
}

Result Window::set_inner_size(LogicalSize size) const {
  return app_->window_request(record_, [size](WindowRecord& r) {
    // GTK 3 sizes are logical pixels already; the monitor's scale is applied by GDK.
    gtk_window_resize(r.window, pixels(size.width), pixels(size.height));
    r.requested_size = {pixels(size.width), pixels(size.height)};
  });
}

Result Window::set_min_inner_size(std::optional<LogicalSize> size) const {
  return app_->window_request(record_,
                              [size](WindowRecord& r) { detail::set_min_size(r.window, size); });
}

Result Window::set_title(std::string title) const {
  return app_->window_request(record_, [title = std::move(title)](WindowRecord& r) {
    gtk_window_set_title(r.window, title.c_str());
  });
}

Result Window::navigate(std::string url) const {
  return app_->window_request(record_, [url = std::move(url)](WindowRecord& r) {
    webkit_web_view_load_uri(r.webview, url.c_str());
  });
}

Result Window::clear_all_browsing_data(std::move_only_function<void()> then) const {
  return app_->window_request(record_, [then = std::move(then)](WindowRecord& r) mutable {
    WebKitWebsiteDataManager* manager = webkit_web_view_get_website_data_manager(r.webview);
    // The callback is called exactly once, with the pending `then` as its data.
    auto* pending = then ? new AfterClear(std::move(then)) : nullptr;
    webkit_website_data_manager_clear(manager, WEBKIT_WEBSITE_DATA_ALL, 0, nullptr,
                                      pending ? &on_browsing_data_cleared : nullptr, pending);
  });
}

std::expected<std::string, std::string> Window::url() const {
  return app_->window_query<std::string>(
      record_, [](WindowRecord& r) -> std::expected<std::string, std::string> {
        const char* uri = webkit_web_view_get_uri(r.webview);
        if (!uri) return std::unexpected(std::string("the webview shows no page"));
        return std::string(uri);
      });
}

std::expected<bool, std::string> Window::is_maximized() const {
  return app_->window_query<bool>(record_, [](WindowRecord& r) -> std::expected<bool, std::string> {
    return gtk_window_is_maximized(r.window) != FALSE;
  });
}

Result Window::run_on_webview(std::function<void(WebKitWebView*)> fn) const {
  return app_->window_request(record_, [fn = std::move(fn)](WindowRecord& r) { fn(r.webview); });
}

Result Window::on_event(std::function<void(const WindowEvent&)> listener) const {
  return app_->window_request(record_, [listener = std::move(listener)](WindowRecord& r) {
    r.listeners.push_back(listener);
  });
}

}  // namespace orvak::shell
