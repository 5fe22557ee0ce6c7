// Creating a window: the GTK window, its webview with its own content manager (one per webview,
// so a message tells which webview sent it), the scripts, the icon and the signals.
#include <cmath>
#include <cstdio>

#include "app_core.hpp"
#include "builtins/menu_bar.hpp"
#include "gobject.hpp"
#include "icon.hpp"
#include "ipc.hpp"
#include "ipc_names.hpp"

namespace orvak::shell::detail {

namespace {

using RecordRef = std::weak_ptr<WindowRecord>;

// GLib runs this once the closure is dropped, on disconnect or when the instance goes away, so the
// reference allocated in connect lives exactly as long as its handler.
void free_record_ref(gpointer data, GClosure*) {
  delete static_cast<RecordRef*>(data);
}

// Handlers get a weak reference, so a connected signal never keeps a record alive; once the record
// is gone, lock() fails and the handler does nothing. G_CALLBACK casts away the type of
// `callback`, so the compiler cannot check it: its parameters must match the signal's C signature,
// with the gpointer last.
template <class F>
void connect(gpointer instance, const char* signal, F* callback,
             const std::shared_ptr<WindowRecord>& record) {
  g_signal_connect_data(instance, signal, G_CALLBACK(callback), new RecordRef(record),
                        free_record_ref, GConnectFlags{});
}

void notify(WindowRecord& record, const WindowEvent& event) {
  // A listener may add listeners; walk a copy.
  auto listeners = record.listeners;
  for (auto& l : listeners) {
    // Caught per listener: the others still run, and no exception unwinds into the GTK C code that
    // emitted the signal.
    try {
      l(event);
    } catch (...) {
      std::fputs("window shell: a window-event listener threw\n", stderr);
    }
  }
}

gboolean on_focus_in(GtkWidget*, GdkEvent*, gpointer data) {
  if (auto r = static_cast<RecordRef*>(data)->lock())
    notify(*r, {WindowEvent::Kind::focus_changed, true});
  // FALSE lets GTK's own handling of the event go on; the handlers here only observe.
  return FALSE;
}

gboolean on_focus_out(GtkWidget*, GdkEvent*, gpointer data) {
  if (auto r = static_cast<RecordRef*>(data)->lock())
    notify(*r, {WindowEvent::Kind::focus_changed, false});
  return FALSE;
}

gboolean on_delete(GtkWidget*, GdkEvent*, gpointer data) {
  if (auto r = static_cast<RecordRef*>(data)->lock())
    notify(*r, {WindowEvent::Kind::close_requested, false});
  return FALSE;  // let GTK destroy the window
}

gboolean on_configure(GtkWidget*, GdkEvent*, gpointer data) {
  if (auto r = static_cast<RecordRef*>(data)->lock()) recentre_if_settling(*r);
  return FALSE;
}

gboolean on_state(GtkWidget*, GdkEvent*, gpointer data) {
  if (auto r = static_cast<RecordRef*>(data)->lock()) recentre_if_settling(*r);
  return FALSE;
}

// The locked `r` keeps the record alive until window_destroyed returns, even if the core drops its
// own reference meanwhile.
void on_destroy(GtkWidget*, gpointer data) {
  auto r = static_cast<RecordRef*>(data)->lock();
  if (!r) return;
  if (auto core = r->core.lock()) core->window_destroyed(*r);
}

void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
  // A new document starts with no listeners of its own.
  if (event != WEBKIT_LOAD_COMMITTED) return;
  // Cleared on commit, not at the start of the load: a load that fails earlier leaves the old
  // document in place, still using its channels.
  if (auto r = static_cast<RecordRef*>(data)->lock()) r->channels.clear();
}

// Turns a logical size into whole pixels from 1 to 1000000, so the cast to int cannot overflow.
// NaN, either infinity, zero and negatives give 1; 479.5 rounds to 480.
int pixels(double logical) {
  if (!std::isfinite(logical) || logical < 1) return 1;
  if (logical > 1e6) return 1000000;
  return static_cast<int>(std::lround(logical));
}

// An external address passes unchanged. Otherwise leading slashes are dropped so that exactly one
// follows the host: "//a/b" ends as "/a/b", and an empty value gives the root "/".
std::string first_address(const WindowUrl& url) {
  if (url.kind == WindowUrl::Kind::external) return url.value;
  std::string path = url.value;
  while (!path.empty() && path.front() == '/') path.erase(path.begin());
  return std::string(asset_scheme) + "://" + asset_host + "/" + path;
}

}  // namespace

// With no size, the empty hint mask removes a minimum set earlier. A given size goes through
// pixels(), so a zero width still becomes a minimum of 1.
void set_min_size(GtkWindow* window, const std::optional<LogicalSize>& size) {
  if (!size) {
    gtk_window_set_geometry_hints(window, nullptr, nullptr, GdkWindowHints{});
    return;
  }
  GdkGeometry geometry{};
  geometry.min_width = pixels(size->width);
  geometry.min_height = pixels(size->height);
  gtk_window_set_geometry_hints(window, nullptr, &geometry, GDK_HINT_MIN_SIZE);
}

std::expected<Window, std::string> AppCore::create_window_here(WindowOptions o) {
  // Both label checks come before any GTK object exists, so a refusal leaves nothing to undo.
  if (o.label.empty()) return std::unexpected(std::string("a window needs a label"));
  if (find(o.label)) return std::unexpected("a window labelled `" + o.label + "` already exists");

  auto record = std::make_shared<WindowRecord>();
  record->label = o.label;
  record->core = weak_from_this();

  // The new manager arrives with a reference that `ucm` owns. The webview takes its own, so the
  // manager outlives this function.
  auto ucm = GObjectPtr<WebKitUserContentManager>::adopt(webkit_user_content_manager_new());
  install_ipc(ucm.get(), record, context.global_scripts, o.init_scripts);

  // The content manager can only be given while the webview is constructed, hence g_object_new
  // with properties. install_ipc has already run on it, so the first document loads with the
  // scripts in place.
  auto* webview = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context",
                                               webkit_web_context_get_default(),
                                               "user-content-manager", ucm.get(), nullptr));
  auto* window = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  gtk_window_set_title(window, o.title.c_str());
  gtk_window_set_default_size(window, pixels(o.inner_size.width), pixels(o.inner_size.height));
  set_min_size(window, o.min_inner_size);
  gtk_window_set_decorated(window, o.decorations);
  gtk_window_set_resizable(window, o.resizable);
  gtk_window_set_focus_on_map(window, o.focused);
  // The window's own icon wins over the context's default. With neither, or when no pixbuf can be
  // made, the window is still created, without an icon set here.
  const RgbaImage* icon =
      o.icon ? &*o.icon : (context.default_window_icon ? &*context.default_window_icon : nullptr);
  if (icon) {
    if (auto pixbuf = pixbuf_from_rgba(*icon)) gtk_window_set_icon(window, pixbuf.get());
  }
  // A menu bar, when a page sets one, goes above the webview in this box.
  auto* content = GTK_BOX(gtk_box_new(GTK_ORIENTATION_VERTICAL, 0));
  // Packed at the end with expand and fill, the webview takes all the height that a menu bar
  // leaves.
  gtk_box_pack_end(content, GTK_WIDGET(webview), TRUE, TRUE, 0);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(content));
  gtk_widget_show(GTK_WIDGET(content));
  // Filled in before show_app_menu_bar, which gets its widgets through the record.
  record->window = window;
  record->webview = webview;
  record->content = content;
  show_app_menu_bar(*this, *record);

  // Connected before the window is shown or an address loaded, so the first focus, configure and
  // load events reach the handlers.
  connect(window, "focus-in-event", on_focus_in, record);
  connect(window, "focus-out-event", on_focus_out, record);
  connect(window, "delete-event", on_delete, record);
  connect(window, "configure-event", on_configure, record);
  connect(window, "window-state-event", on_state, record);
  connect(window, "destroy", on_destroy, record);
  connect(webview, "load-changed", on_load_changed, record);
  watch_test_certificate(webview);

  {
    // The lock covers only the insertion. It is released before the GTK calls below, which can run
    // signal handlers while they work.
    std::lock_guard lock(windows_mutex);
    windows.emplace(record->label, record);
  }
  // Asked for before the window is shown, so GTK applies it when the window is mapped instead of
  // resizing it visibly afterwards.
  if (o.maximized) gtk_window_maximize(window);
  std::string address = first_address(o.url);
  webkit_web_view_load_uri(webview, address.c_str());
  // Shown even when the window stays hidden, so showing the window later is enough to reveal the
  // page.
  gtk_widget_show(GTK_WIDGET(webview));
  if (o.visible) {
    gtk_widget_show(GTK_WIDGET(window));
    // A hidden window is not presented, since that would show it; its `focused` option then acts
    // only through focus-on-map.
    if (o.focused) {
      gtk_widget_grab_focus(GTK_WIDGET(webview));
      gtk_window_present(window);
    }
  }
  return handle(record);
}

}  // namespace orvak::shell::detail
