// A tray icon on a real D-Bus session, read back as the desktop's host reads it: it registers
// with the watcher, its title, tooltip and icon are as the page set them, its menu's layout
// lists the items, a "clicked" event on an item reaches the page as the event, and
// remove_by_id takes it off the bus.
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <thread>

#include "../builtins/shell_fixture.hpp"
#include "dbus_property.hpp"

namespace orvak::shell::test {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

// The order in the script matters. It listens for the menu event before it makes the tray icon, so
// a click cannot arrive unheard, and it reports "made" last, which is what starts the host's side.
// The click then leads to the "event" report, the removal and the "removed" report.
constexpr std::string_view page = R"html(<!doctype html><html><body><script>
(async () => {
  const S = window.__ORVAK_SHELL__;
  const invoke = S.core.invoke;
  await S.event.listen('shell://menu-item', async (e) => {
    await invoke('report', {stage: 'event', payload: e.payload});
    const removed = await invoke('plugin:tray|remove_by_id', {id: 'sni-test'});
    const after = await invoke('plugin:tray|get_by_id', {id: 'sni-test'});
    await invoke('report', {stage: 'removed', removed, after});
  });
  // A 16 by 16 icon, red with a blue first pixel.
  const rgba = [];
  for (let i = 0; i < 256; i++) rgba.push(...(i === 0 ? [0, 0, 255, 255] : [255, 0, 0, 255]));
  const icon = await invoke('plugin:image|new', {rgba, width: 16, height: 16});
  const open = await invoke('plugin:menu|new', {kind: 'item', id: 'open', text: 'Open'});
  const mute = await invoke('plugin:menu|new', {kind: 'check', id: 'mute', text: 'Mute'});
  const menu = await invoke('plugin:menu|new', {kind: 'menu', items: [open.rid, mute.rid]});
  const tray = await invoke('plugin:tray|new', {id: 'sni-test', icon, menu: menu.rid,
                                                title: 'Tray title', tooltip: 'Tray tip'});
  const settle = (p) => p.then((ok) => ({ok}), (err) => ({err: String(err)}));
  const twice = await settle(invoke('plugin:tray|new', {id: 'sni-test'}));
  const badId = await settle(invoke('plugin:tray|new', {id: 'no/slash'}));
  const badDir = await settle(invoke('plugin:tray|new', {id: 'other', tempDirPath: '/'}));
  await invoke('plugin:tray|set_icon_as_template', {rid: tray.rid, asTemplate: true});
  const found = await invoke('plugin:tray|get_by_id', {id: 'sni-test'});
  await invoke('report', {stage: 'made', tray, found, twice, badId, badDir});
})();
</script></body></html>)html";

// A session bus connection of its own, opened by address because g_bus_get would hand out the one
// shared by the whole process. `c` stays null when there is no bus; the methods do not check for
// that, so the caller must before using them.
struct Bus {
  GDBusConnection* c = nullptr;
  Bus() {
    GError* e = nullptr;
    gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &e);
    if (address) {
      c = g_dbus_connection_new_for_address_sync(
          address,
          GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                               G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
          nullptr, nullptr, &e);
    }
    g_free(address);
    if (e) g_error_free(e);
  }
  ~Bus() {
    if (c) g_object_unref(c);
  }
  // The reply, or null (with the error's text in `error`).
  GVariant* call(const std::string& name, const std::string& path, const char* iface,
                 const char* method, GVariant* args, std::string* error = nullptr) {
    GError* e = nullptr;
    // Blocks the calling thread for up to 3 s. The call takes over `args` when it is a floating
    // variant, as g_variant_new returns; the reply belongs to the caller, who has to unref it.
    GVariant* r = g_dbus_connection_call_sync(c, name.c_str(), path.c_str(), iface, method, args,
                                              nullptr, G_DBUS_CALL_FLAGS_NONE, 3000, nullptr, &e);
    if (e) {
      if (error) *error = e->message;
      g_error_free(e);
    }
    return r;
  }
  GVariant* property(const std::string& name, const std::string& path, const char* iface,
                     const char* prop) {
    return orvak::test::dbus_property(c, name, path, iface, prop);
  }
  std::string string_property(const std::string& name, const std::string& path, const char* prop) {
    GVariant* v = property(name, path, "org.kde.StatusNotifierItem", prop);
    if (!v) return "<none>";
    // Both types are accepted because the Menu property is an object path while the others are
    // plain strings. g_variant_get_string works for either.
    std::string s = g_variant_is_of_type(v, G_VARIANT_TYPE_STRING) ||
                            g_variant_is_of_type(v, G_VARIANT_TYPE_OBJECT_PATH)
                        ? g_variant_get_string(v, nullptr)
                        : "<not a string>";
    g_variant_unref(v);
    return s;
  }
};

template <class F>
bool poll(F ok, std::chrono::milliseconds limit = 5s) {
  // Tries first and sleeps after, so a condition that already holds costs no wait. The limit is
  // only looked at between tries: a slow `ok` can run past it.
  for (auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;
       std::this_thread::sleep_for(50ms))
    if (ok()) return true;
  return false;
}

// What the host side saw, filled by the checker thread.
struct HostView {
  std::string name, path;
  std::string id, title, tooltip, status, icon_name, theme_path, menu_path;
  int icon_width = 0, icon_height = 0;
  std::vector<int> first_pixel;
  unsigned folder_mode = 0;
  std::vector<std::pair<int, std::string>> menu_items;  // dbusmenu id, label
  bool unregistered = false;
  std::string error;
};

// Runs on the checker thread. It stops early when the icon never registers or the menu gives no
// layout, and the fields not reached keep their defaults.
void read_host_view(Bus& bus, HostView& v) {
  const bool registered = poll([&] {
    GVariant* items =
        bus.property("org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher",
                     "org.kde.StatusNotifierWatcher", "RegisteredStatusNotifierItems");
    // No reply can simply mean that the watcher is not up yet, so this counts as "try again".
    if (!items) return false;
    const bool any = g_variant_n_children(items) > 0;
    if (any) {
      const std::string entry = g_variant_get_string(g_variant_get_child_value(items, 0), nullptr);
      // An entry comes in two forms. ":1.7|/org/x/item" splits into the sender ":1.7" and a path,
      // which are used as they are. "org.x.item" has no bar: find gives npos, and npos + 1 wraps
      // to 0, so `service` is the whole entry; it becomes the name, with the default path.
      const auto bar = entry.find('|');
      const std::string sender = entry.substr(0, bar), service = entry.substr(bar + 1);
      v.name = service.starts_with('/') ? sender : service;
      v.path = service.starts_with('/') ? service : "/StatusNotifierItem";
    }
    g_variant_unref(items);
    return any;
  });
  if (!registered) {
    v.error = "the tray icon never registered with the watcher";
    return;
  }
  v.id = bus.string_property(v.name, v.path, "Id");
  v.title = bus.string_property(v.name, v.path, "Title");
  v.tooltip = bus.string_property(v.name, v.path, "IconAccessibleDesc");
  v.status = bus.string_property(v.name, v.path, "Status");
  v.icon_name = bus.string_property(v.name, v.path, "IconName");
  v.theme_path = bus.string_property(v.name, v.path, "IconThemePath");
  v.menu_path = bus.string_property(v.name, v.path, "Menu");
  struct stat st {};
  // The mask keeps the set-user-id, set-group-id and sticky bits too, so the 0700 expected later
  // also means that none of these is set.
  if (::stat(v.theme_path.c_str(), &st) == 0) v.folder_mode = st.st_mode & 07777;
  const std::string file = v.theme_path + "/" + v.icon_name + ".png";
  if (GdkPixbuf* icon = gdk_pixbuf_new_from_file(file.c_str(), nullptr)) {
    v.icon_width = gdk_pixbuf_get_width(icon);
    v.icon_height = gdk_pixbuf_get_height(icon);
    const guint8* p = gdk_pixbuf_get_pixels(icon);
    // The page made only the first pixel blue and all others red, so this pixel shows up swapped
    // colour channels as well as a flipped image.
    v.first_pixel = {p[0], p[1], p[2]};
    g_object_unref(icon);
  }
  // The menu's layout: (revision, (id, properties, children)).
  GVariant* layout = bus.call(v.name, v.menu_path, "com.canonical.dbusmenu", "GetLayout",
                              g_variant_new("(ii@as)", 0, -1, g_variant_new_strv(nullptr, 0)));
  if (!layout) return;
  GVariant* root = g_variant_get_child_value(layout, 1);
  GVariant* children = g_variant_get_child_value(root, 2);
  for (gsize i = 0; i < g_variant_n_children(children); ++i) {
    // The children come as an array of variants, so each has to be unwrapped before its fields can
    // be read.
    GVariant* child = g_variant_get_variant(g_variant_get_child_value(children, i));
    gint32 id = 0;
    GVariant* props = nullptr;
    g_variant_get_child(child, 0, "i", &id);
    props = g_variant_get_child_value(child, 1);
    const gchar* label = nullptr;
    // "&s" lends a pointer into `props` and does not copy. It stays null for an item without a
    // label, which is then listed as an empty string.
    g_variant_lookup(props, "label", "&s", &label);
    v.menu_items.emplace_back(id, label ? label : "");
  }
}

// Two sides run at once: run_page serves the page, while the checker thread plays the desktop's
// host and in the end makes the app exit, which lets run_page return. What both sides collected is
// compared only after the thread is joined.
TEST(Tray, RegistersShowsItsMenuDeliversClicksAndUnregisters) {
  json made, event, removed;
  HostView host;
  // Set when the page reports the removal and polled by the checker thread, hence atomic.
  std::atomic<bool> removed_seen{false};
  std::thread checker;

  const int code = run_page(page, [&](App& app, const json& report, Call& call) {
    const std::string stage = report.at("stage");
    // Answered before anything else, because the page awaits each report: without the reply to
    // "event" it would never go on to remove the icon.
    call.reply.ok(nullptr);
    if (stage == "made") {
      made = report;
      // The host's side, from a connection of its own: the main loop must stay free to answer.
      checker = std::thread([&host, &removed_seen, app] {
        Bus bus;
        if (!bus.c) {
          host.error = "no session bus";
        } else {
          read_host_view(bus, host);
          int open_id = -1;
          for (const auto& [id, label] : host.menu_items)
            if (label == "Open") open_id = id;
          // Without an "Open" item there is no click, so the page never removes the icon and the
          // poll below ends with that error.
          if (open_id >= 0) {
            bus.call(host.name, host.menu_path, "com.canonical.dbusmenu", "Event",
                     g_variant_new("(isvu)", open_id, "clicked", g_variant_new_int32(0), 0u));
          }
          // Has to come before the bus is asked again, or the item would still answer because its
          // removal had not happened yet.
          if (!poll([&] { return removed_seen.load(); })) host.error = "the page never removed";
          host.unregistered = poll([&] {
            std::string error;
            GVariant* r =
                bus.call(host.name, host.path, "org.freedesktop.DBus.Properties", "Get",
                         g_variant_new("(ss)", "org.kde.StatusNotifierItem", "Id"), &error);
            if (r) g_variant_unref(r);
            // No reply means the item is gone; while it still answers, the poll goes on.
            return r == nullptr;
          });
        }
        (void)app.exit(0);
      });
    } else if (stage == "event") {
      event = report.at("payload");
    } else if (stage == "removed") {
      removed = report;
      removed_seen = true;
    }
  });
  // The thread exists only if the page got as far as "made". Joining before the first ASSERT
  // matters twice: `host` is complete from here on, and an early return past a joinable
  // std::thread would end the program.
  if (checker.joinable()) checker.join();
  ASSERT_EQ(code, 0);
  ASSERT_TRUE(host.error.empty()) << host.error << "\n" << made.dump();

  EXPECT_EQ(made.at("tray").at("id"), "sni-test");
  // get_by_id answers with the same resource number that creating the icon gave.
  EXPECT_EQ(made.at("found"), made.at("tray").at("rid"));
  EXPECT_EQ(made.at("twice").value("err", ""), "a tray icon with the id `sni-test` already exists");
  EXPECT_TRUE(made.at("badId").contains("err"));
  // The page asked for "/" as the icon's folder, which must be refused with this reason.
  EXPECT_NE(made.at("badDir").value("err", "").find("inside the temporary"), std::string::npos)
      << made.at("badDir");

  EXPECT_EQ(host.id, "sni-test");
  EXPECT_EQ(host.title, "Tray title");
  EXPECT_EQ(host.tooltip, "Tray tip");
  EXPECT_EQ(host.status, "Active");
  EXPECT_EQ(host.folder_mode, 0700u) << host.theme_path;
  EXPECT_TRUE(std::string(host.theme_path).starts_with(g_get_tmp_dir())) << host.theme_path;
  EXPECT_EQ(host.icon_width, 16);
  EXPECT_EQ(host.icon_height, 16);
  EXPECT_EQ(host.first_pixel, (std::vector<int>{0, 0, 255}));
  std::vector<std::string> labels;
  for (const auto& [id, label] : host.menu_items) labels.push_back(label);
  EXPECT_EQ(labels, (std::vector<std::string>{"Open", "Mute"}));

  // The payload carries the id the page chose, not the number the host clicked on in the menu's
  // layout.
  EXPECT_EQ(event, (json{{"id", "open"}}));
  EXPECT_EQ(removed.at("removed"), true);
  EXPECT_EQ(removed.at("after"), nullptr);
  EXPECT_TRUE(host.unregistered) << "the item still answers on the bus after remove_by_id";
  struct stat st {};
  // The mode check above has shown that this folder existed while the icon did, so a failing stat
  // now means it was removed.
  EXPECT_NE(::stat(host.theme_path.c_str(), &st), 0) << "the icon folder was left behind";
}

}  // namespace
}  // namespace orvak::shell::test
