// The menu and tray built-ins in the real program: the panel builds a window menu bar and a tray
// icon through the page API, the desktop's host (a StatusNotifierWatcher stand-in) clicks the
// tray menu's item, and the panel sees the event; a page in a window labelled "orvak-game" is
// refused all of these.
#include <gio/gio.h>
#include <gtest/gtest.h>

#include "orvak/e2e/paths.hpp"
#include "orvak/e2e/process.hpp"
#include "orvak/e2e/server.hpp"
#include "orvak/e2e/wait.hpp"
#include "dbus_property.hpp"

namespace orvak::e2e {
namespace {

// The whole reply object is compared, so a reply with other wording or an "ok" fails the test. For
// example, refused("plugin:menu|new") gives {"err": "Command plugin:menu|new not allowed by ACL"}.
Json refused(const std::string& key) {
  return Json{{"err", "Command " + key + " not allowed by ACL"}};
}

// The host's side of the bus, as a desktop's tray would use it.
class Host {
 public:
  // The error argument is null, so a failed connection shows only as a null bus_, which the
  // destructor checks before it drops its reference.
  Host() { bus_ = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr); }
  ~Host() {
    if (bus_) g_object_unref(bus_);
  }
  GVariant* call(const std::string& name, const std::string& path, const char* iface,
                 const char* method, GVariant* args) {
    // Blocks for at most 3000 ms. A timeout and a D-Bus error both come back as null with the
    // reason dropped, so callers can tell only that no reply came. A non-null reply belongs to the
    // caller.
    return g_dbus_connection_call_sync(bus_, name.c_str(), path.c_str(), iface, method, args,
                                       nullptr, G_DBUS_CALL_FLAGS_NONE, 3000, nullptr, nullptr);
  }
  GVariant* property(const std::string& name, const std::string& path, const char* iface,
                     const char* prop) {
    return orvak::test::dbus_property(bus_, name, path, iface, prop);
  }
  // Only whether the property can be read counts. Its value is ignored, so a watcher that answers
  // false is also up.
  bool watcher_up() {
    GVariant* v = property("org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher",
                           "org.kde.StatusNotifierWatcher", "IsStatusNotifierHostRegistered");
    if (v) g_variant_unref(v);
    return v != nullptr;
  }
  // "sender|service" of the first registered item, or "".
  std::string first_item() {
    GVariant* items = property("org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher",
                               "org.kde.StatusNotifierWatcher", "RegisteredStatusNotifierItems");
    std::string entry;
    if (items && g_variant_n_children(items) > 0) {
      GVariant* first = g_variant_get_child_value(items, 0);
      // The string belongs to `first`, so it is copied into `entry` before the reference is
      // dropped.
      entry = g_variant_get_string(first, nullptr);
      g_variant_unref(first);
    }
    if (items) g_variant_unref(items);
    return entry;
  }
  // Clicks the item labelled `label` of the menu at (name, path); false when there is none.
  bool click(const std::string& name, const std::string& path, const std::string& label) {
    // Asks for the layout from item 0, the root, with depth -1 for the whole tree and an empty
    // name list for all properties.
    GVariant* layout = call(name, path, "com.canonical.dbusmenu", "GetLayout",
                            g_variant_new("(ii@as)", 0, -1, g_variant_new_strv(nullptr, 0)));
    if (!layout) return false;
    // The reply is (revision, root), and each node is (id, properties, children). Child 1 is
    // therefore the root node, and child 2 of that is its list of items.
    GVariant* root = g_variant_get_child_value(layout, 1);
    GVariant* children = g_variant_get_child_value(root, 2);
    int wanted = -1;
    for (gsize i = 0; i < g_variant_n_children(children); ++i) {
      // Each child is wrapped in a variant, which has to be opened before its id and properties
      // can be read.
      GVariant* child = g_variant_get_variant(g_variant_get_child_value(children, i));
      gint32 id = 0;
      g_variant_get_child(child, 0, "i", &id);
      const gchar* text = nullptr;
      g_variant_lookup(g_variant_get_child_value(child, 1), "label", "&s", &text);
      // Only the root's direct children are compared, not items in submenus. With equal labels the
      // last one wins, as the loop runs on.
      if (text && label == text) wanted = id;
    }
    if (wanted < 0) return false;
    GVariant* r = call(name, path, "com.canonical.dbusmenu", "Event",
                       g_variant_new("(isvu)", wanted, "clicked", g_variant_new_int32(0), 0u));
    if (r) g_variant_unref(r);
    // True means that the menu's owner answered the call. Whether the page saw the click shows
    // only in its own report.
    return r != nullptr;
  }

 private:
  GDBusConnection* bus_ = nullptr;
};

TEST(BuiltinsE2E, PanelMenuAndTrayEventsAndTheGameWindowRefused) {
  if (!in_sandbox()) GTEST_SKIP() << "run through tests/support/e2e/in-sandbox (ctest does)";
  const auto program = program_from_env("ORVAK_PROGRAM");
  ASSERT_TRUE(program) << "ORVAK_PROGRAM does not name the program";
  auto server = Server::start({.pages = {std::getenv("ORVAK_BUILTINS_E2E_PAGES")}});
  ASSERT_TRUE(server) << server.error();
  auto watcher = Process::start({.argv = {std::getenv("ORVAK_TRAY_WATCHER")}});
  ASSERT_TRUE(watcher) << watcher.error();
  Host host;
  // The program is started only after this wait, so a watcher is already on the bus when the tray
  // icon registers.
  ASSERT_TRUE(wait_until([&] { return host.watcher_up(); }, 10s)) << "the watcher did not start";

  auto app =
      Process::start({.argv = {program->string(), "https://app.orvak.test/builtins/panel.html"},
                      .env = {{"LANG", "C.UTF-8"}, {"ORVAK_SHARED_SIGNIN", "0"}}});
  ASSERT_TRUE(app) << app.error();
  auto context = [&] { return app->describe() + "\n" + server->describe(); };

  auto ready = server->wait_for_report(report_where("kind", "ready"), 40s);
  ASSERT_TRUE(ready) << "the panel did not report\n" << context();
  const Json& r = ready->at("report");
  // The menu bar stands above the webview, which moved down by its height.
  EXPECT_EQ(r.at("before").at("y"), 0);
  EXPECT_GT(r.at("after").at("y").get<int>(), 0) << r;
  EXPECT_EQ(r.at("barItems"), Json::array({"File", "Edit", "View", "Window", "Help", "panel"}));
  ASSERT_TRUE(r.at("tray").contains("ok")) << r.at("tray");
  EXPECT_EQ(r.at("tray").at("ok").at("id"), "panel");
  EXPECT_EQ(r.at("bundle"), nullptr);  // the plain build, not the package's

  std::string entry;
  // The predicate stores each reading in `entry`, so the item that ends the wait is the one split
  // below.
  ASSERT_TRUE(wait_until([&] { return !(entry = host.first_item()).empty(); }, 10s))
      << "the tray icon did not register\n"
      << context();
  const auto bar = entry.find('|');
  const std::string sender = entry.substr(0, bar), service = entry.substr(bar + 1);
  // An item may register with an object path or a bus name. ":1.7|/tray/a" gives name ":1.7" and
  // path "/tray/a", while ":1.7|org.x" gives name "org.x" and the default path.
  const std::string name = service.starts_with('/') ? sender : service;
  const std::string path = service.starts_with('/') ? service : "/StatusNotifierItem";
  GVariant* menu = host.property(name, path, "org.kde.StatusNotifierItem", "Menu");
  ASSERT_NE(menu, nullptr);
  const std::string menu_path = g_variant_get_string(menu, nullptr);
  g_variant_unref(menu);
  ASSERT_TRUE(host.click(name, menu_path, "Greet")) << context();

  auto event = server->wait_for_report(report_where("kind", "event"), 15s);
  ASSERT_TRUE(event) << "the click did not reach the panel\n" << context();
  // The click finds the item by its label, "Greet", but the event carries the item's id, "greet".
  EXPECT_EQ(event->at("report").at("payload"), (Json{{"id", "greet"}}));

  auto game = server->wait_for_report(report_where("kind", "game"), 30s);
  ASSERT_TRUE(game) << "the orvak-game window's page did not report\n" << context();
  const Json& g = game->at("report");
  EXPECT_EQ(g.at("menu"), refused("plugin:menu|new"));
  EXPECT_EQ(g.at("tray"), refused("plugin:tray|new"));
  EXPECT_EQ(g.at("image"), refused("plugin:image|new"));
  EXPECT_EQ(g.at("close"), refused("plugin:resources|close"));
  EXPECT_TRUE(app->running()) << context();
}

}  // namespace
}  // namespace orvak::e2e
