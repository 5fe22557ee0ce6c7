// The application menu in real windows: on every window, those opened later too, until the
// webview that set it goes. (A process of its own: one process runs one application.)
#include <gtest/gtest.h>

#include "shell_fixture.hpp"
#include "widgets.hpp"

namespace orvak::shell::test {
namespace {

using nlohmann::json;

constexpr std::string_view app_menu_page = R"html(<!doctype html><html><body><script>
(async () => {
  const invoke = window.__ORVAK_SHELL__.core.invoke;
  const menu = await invoke('plugin:menu|create_default');
  await invoke('plugin:menu|set_as_app_menu', {rid: menu.rid});
  await invoke('report', {stage: 'set'});
})();
</script></body></html>)html";

bool has_menu_bar(GtkWindow* window) {
  const auto rows =
      window ? children_of(gtk_bin_get_child(GTK_BIN(window))) : std::vector<GtkWidget*>{};
  return !rows.empty() && GTK_IS_MENU_BAR(rows[0]);
}

// The application menu stands on every window, those opened later too, and goes with the
// webview that set it.
TEST(Menu, AppMenuOnEveryWindowUntilItsWebviewGoes) {
  bool on_main = false, on_later = false, gone_from_later = true, edit_has_copy = false;
  const int code = run_page(app_menu_page, [&](App& app, const json&, Call& call) {
    call.reply.ok(nullptr);
    GtkWindow* main = toplevel_titled("Test window");
    on_main = has_menu_bar(main);
    if (on_main) {
      GtkWidget* bar = children_of(gtk_bin_get_child(GTK_BIN(main)))[0];
      edit_has_copy = find_item(bar, "Copy") != nullptr;
    }
    WindowOptions o;
    o.label = "later";
    o.title = "Later window";
    auto later = app.create_window(o);
    if (!later) return;
    on_later = has_menu_bar(toplevel_titled("Later window"));
    gtk_widget_destroy(GTK_WIDGET(main));
    gone_from_later = !has_menu_bar(toplevel_titled("Later window"));
    app.spawn([app] { (void)app.exit(0); });
  });
  ASSERT_EQ(code, 0);
  EXPECT_TRUE(on_main);
  EXPECT_TRUE(edit_has_copy);
  EXPECT_TRUE(on_later) << "a window opened after set_as_app_menu has no menu bar";
  EXPECT_TRUE(gone_from_later) << "the application menu outlived the webview that set it";
}

}  // namespace
}  // namespace orvak::shell::test
