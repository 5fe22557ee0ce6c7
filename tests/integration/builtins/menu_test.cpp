// Menus in a real window: the window's menu bar above the webview, an item's activation (by
// GTK and by its accelerator) reaching the listening page as the event, check items toggling,
// and a popup that maps and unmaps.
#include <gtest/gtest.h>

#include "shell_fixture.hpp"
#include "widgets.hpp"

namespace orvak::shell::test {
namespace {

using nlohmann::json;

constexpr std::string_view page = R"html(<!doctype html><html><body><script>
(async () => {
  const S = window.__ORVAK_SHELL__;
  const invoke = S.core.invoke;
  const events = [];
  await S.event.listen('shell://menu-item', (e) => {
    events.push(e.payload);
    if (events.length === 3) afterEvents();
  });
  const hello = await invoke('plugin:menu|new',
      {kind: 'item', id: 'hello', text: 'Hello', accelerator: 'Ctrl+Shift+H'});
  const flag = await invoke('plugin:menu|new', {kind: 'check', id: 'flag', text: 'Flag'});
  const off = await invoke('plugin:menu|new', {kind: 'item', id: 'off', text: 'Off', enabled: false});
  const more = await invoke('plugin:menu|new', {kind: 'submenu', text: 'More', items: [hello.rid]});
  await invoke('plugin:menu|append', {rid: more.rid, items: [flag.rid, off.rid]});
  const menu = await invoke('plugin:menu|new', {kind: 'menu', items: [more.rid]});
  const settle = (p) => p.then((ok) => ({ok}), (err) => ({err: String(err)}));
  const r = {stage: 'built', hello, flag, more, menu};
  r.items = await invoke('plugin:menu|items', {rid: more.rid});
  r.found = await invoke('plugin:menu|get', {rid: menu.rid, id: 'flag'});
  r.missing = await invoke('plugin:menu|get', {rid: menu.rid, id: 'nothing'});
  r.badKey = await settle(invoke('plugin:menu|set_accelerator', {rid: hello.rid, accelerator: 'Hyper+Q'}));
  r.checkOnItem = await settle(invoke('plugin:menu|set_checked', {rid: hello.rid, checked: true}));
  r.itemAsBar = await settle(invoke('plugin:menu|set_as_window_menu', {rid: hello.rid}));
  r.loop = await settle(invoke('plugin:menu|append', {rid: more.rid, items: [more.rid]}));
  r.help = await invoke('plugin:menu|set_as_help_menu_for_nsapp', {rid: menu.rid});
  await invoke('plugin:menu|set_as_window_menu', {rid: menu.rid});
  await invoke('plugin:menu|set_text', {rid: hello.rid, text: 'Hello there'});
  r.text = await invoke('plugin:menu|text', {rid: hello.rid});
  await invoke('report', r);  // the test activates items now

  async function afterEvents() {
    const after = {stage: 'events', events};
    after.checked = await invoke('plugin:menu|is_checked', {rid: flag.rid});
    await invoke('plugin:menu|set_checked', {rid: flag.rid, checked: true});
    await invoke('report', after);  // the test looks at the check item
    await invoke('plugin:menu|popup', {rid: menu.rid, position: {x: 40, y: 60}});
    await invoke('report', {stage: 'popup'});
    await new Promise((resolve) => setTimeout(resolve, 300));
    await invoke('report', {stage: 'end', events: events.length});
  }
})();
</script></body></html>)html";

// Runs `check` every 50 ms until it holds, then `then` (or `then` with false after 5 s).
void when(std::function<bool()> check, std::function<void(bool)> then) {
  auto state = new std::pair{std::move(check), std::move(then)};
  auto deadline = g_get_monotonic_time() + 5 * G_USEC_PER_SEC;
  struct Poll {
    decltype(state) s;
    gint64 deadline;
  };
  g_timeout_add(
      50,
      [](gpointer data) -> gboolean {
        auto* p = static_cast<Poll*>(data);
        const bool ok = p->s->first();
        if (!ok && g_get_monotonic_time() < p->deadline) return G_SOURCE_CONTINUE;
        p->s->second(ok);
        delete p->s;
        delete p;
        return G_SOURCE_REMOVE;
      },
      new Poll{state, deadline});
}

TEST(Menu, BarActivationCheckItemsAndPopup) {
  json built, events;
  struct Seen {
    bool bar_above_webview = false;
    int webview_y = -1;
    bool disabled_insensitive = false;
    bool check_shown_after_set = false;
    bool popup_mapped = false;
    bool popup_unmapped = false;
    int events_at_end = -1;
  } seen;
  GtkWidget* bar = nullptr;

  const int code = run_page(page, [&](App& app, const json& report, Call& call) {
    const std::string stage = report.at("stage");
    GtkWindow* window = toplevel_titled("Test window");
    ASSERT_NE(window, nullptr);
    if (stage == "built") {
      built = report;
      const auto rows = children_of(gtk_bin_get_child(GTK_BIN(window)));
      ASSERT_EQ(rows.size(), 2u);
      bar = rows[0];
      seen.bar_above_webview = GTK_IS_MENU_BAR(rows[0]) && WEBKIT_IS_WEB_VIEW(rows[1]);
      GtkAllocation b{}, w{};
      gtk_widget_get_allocation(rows[0], &b);
      gtk_widget_get_allocation(rows[1], &w);
      seen.webview_y = w.y - (b.y + b.height);
      GtkWidget* hello = find_item(bar, "Hello there");
      GtkWidget* flag = find_item(bar, "Flag");
      GtkWidget* off = find_item(bar, "Off");
      ASSERT_TRUE(hello && flag && off);
      seen.disabled_insensitive = !gtk_widget_get_sensitive(off);
      // The accelerator, as the window's key handling would activate it; then the check item
      // twice, as clicks would.
      guint key = 0;
      GdkModifierType mods{};
      gtk_accelerator_parse("<Control><Shift>h", &key, &mods);
      EXPECT_TRUE(gtk_accel_groups_activate(G_OBJECT(window), key, mods));
      gtk_menu_item_activate(GTK_MENU_ITEM(flag));
      gtk_menu_item_activate(GTK_MENU_ITEM(flag));
      return call.reply.ok(nullptr);
    }
    if (stage == "events") {
      events = report;
      // set_checked from the page shows in the bar, and sends no event.
      GtkWidget* flag = find_item(bar, "Flag");
      seen.check_shown_after_set =
          flag && gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(flag));
      return call.reply.ok(nullptr);
    }
    if (stage == "popup") {
      auto reply = std::make_shared<Reply>(std::move(call.reply));
      when([] { return !mapped_popup_menus().empty(); },
           [&seen, reply](bool mapped) {
             seen.popup_mapped = mapped;
             for (GtkWidget* m : mapped_popup_menus()) gtk_menu_popdown(GTK_MENU(m));
             seen.popup_unmapped = mapped_popup_menus().empty();
             reply->ok(nullptr);
           });
      return;
    }
    seen.events_at_end = report.at("events");
    call.reply.ok(nullptr);
    app.spawn([app] { (void)app.exit(0); });
  });
  ASSERT_EQ(code, 0) << "the page did not finish";

  EXPECT_EQ(built.at("hello").at("id"), "hello");
  EXPECT_EQ(built.at("hello").at("kind"), "item");
  EXPECT_EQ(built.at("more").at("kind"), "submenu");
  const json& items = built.at("items");
  ASSERT_EQ(items.size(), 3u) << items;
  EXPECT_EQ(items[0].at("rid"), built.at("hello").at("rid"));
  EXPECT_EQ(items[1].at("id"), "flag");
  EXPECT_EQ(built.at("found").at("rid"), built.at("flag").at("rid"));
  EXPECT_EQ(built.at("missing"), nullptr);
  EXPECT_NE(built.at("badKey").value("err", "").find("unknown modifier `Hyper`"), std::string::npos)
      << built.at("badKey");
  EXPECT_TRUE(built.at("checkOnItem").contains("err"));
  EXPECT_TRUE(built.at("itemAsBar").contains("err"));
  EXPECT_EQ(built.at("loop").value("err", ""), "a submenu cannot hold itself");
  EXPECT_EQ(built.at("help"), nullptr);
  EXPECT_EQ(built.at("text"), "Hello there");

  EXPECT_TRUE(seen.bar_above_webview);
  EXPECT_EQ(seen.webview_y, 0) << "the webview starts right below the bar";
  EXPECT_TRUE(seen.disabled_insensitive);
  // The accelerator's activation, then the check item on and off, in order, with the item ids.
  EXPECT_EQ(events.at("events"), json::parse(R"([{"id":"hello"},
      {"id":"flag","checked":true},{"id":"flag","checked":false}])"));
  EXPECT_EQ(events.at("checked"), false);
  EXPECT_TRUE(seen.check_shown_after_set);
  EXPECT_TRUE(seen.popup_mapped);
  EXPECT_TRUE(seen.popup_unmapped);
  EXPECT_EQ(seen.events_at_end, 3) << "a programmatic change or a dismissed popup sent an event";
}

}  // namespace
}  // namespace orvak::shell::test
