// Menus as data: accelerator texts, and what a menu may hold.
#include <gtest/gtest.h>

#include "builtins/menu_accelerator.hpp"
#include "builtins/menu_node.hpp"

namespace orvak::shell::detail {
namespace {

TEST(MenuAccelerator, Table) {
  struct Case {
    const char* text;
    const char* gtk;  // null: refused
  } cases[] = {
      {"Ctrl+Q", "<Control>q"},
      {"CmdOrCtrl+Shift+S", "<Control><Shift>s"},
      {"shift+ctrl+s", "<Shift><Control>s"},
      {"Alt+F4", "<Alt>F4"},
      {"Super+F24", "<Super>F24"},
      {"Ctrl+Ctrl+A", "<Control>a"},
      {"Ctrl++", "<Control>plus"},
      {"Ctrl+PageDown", "<Control>Page_Down"},
      {"Enter", "Return"},
      {"7", "7"},
      {"Ctrl+", nullptr},
      {"Ctrl+F25", nullptr},
      {"Ctrl+F0", nullptr},
      {"Hyper+A", nullptr},
      {"Ctrl+Shift", nullptr},
      {"Ctrl+é", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    auto gtk = gtk_accelerator_text(c.text);
    if (c.gtk) {
      ASSERT_TRUE(gtk) << c.text << ": " << gtk.error();
      EXPECT_EQ(*gtk, c.gtk) << c.text;
    } else {
      EXPECT_FALSE(gtk) << c.text << " gave " << *gtk;
    }
  }
}

std::shared_ptr<MenuNode> node(MenuKind kind, std::string id = "") {
  auto n = std::make_shared<MenuNode>(kind, std::weak_ptr<WindowRecord>());
  n->id = std::move(id);
  return n;
}

TEST(MenuNode, HoldsItemsButNeverItself) {
  auto menu = node(MenuKind::menu);
  auto file = node(MenuKind::submenu, "file");
  auto open = node(MenuKind::item, "open");
  auto recent = node(MenuKind::submenu, "recent");
  ASSERT_TRUE(menu->insert(0, {file}));
  ASSERT_TRUE(file->insert(0, {open, recent}));
  EXPECT_EQ(menu->find("recent"), recent);
  EXPECT_EQ(menu->find("nothing"), nullptr);

  EXPECT_EQ(recent->insert(0, {file}).error(), "a submenu cannot hold itself");
  EXPECT_EQ(file->insert(0, {file}).error(), "a submenu cannot hold itself");
  EXPECT_EQ(file->insert(0, {menu}).error(), "a menu cannot be an item; use a submenu");
  EXPECT_EQ(open->insert(0, {recent}).error(), "only a menu or a submenu holds items");
  EXPECT_FALSE(file->insert(3, {node(MenuKind::item)}));  // past the end

  // The same item may stand in two menus.
  ASSERT_TRUE(recent->insert(0, {open}));
  EXPECT_EQ(file->remove_at(0).value(), open);
  EXPECT_EQ(menu->find("open"), open);  // still in "recent"
  EXPECT_FALSE(file->remove(*open));
  EXPECT_FALSE(file->remove_at(1));
  ASSERT_EQ(file->items().size(), 1u);
}

TEST(MenuNode, KindAndPredefinedNames) {
  for (auto kind : {MenuKind::menu, MenuKind::submenu, MenuKind::item, MenuKind::check,
                    MenuKind::icon, MenuKind::predefined})
    EXPECT_EQ(menu_kind_named(menu_kind_name(kind)), kind);
  EXPECT_EQ(predefined_named("select_all"), Predefined::select_all);
  EXPECT_EQ(predefined_named("close_window"), Predefined::close_window);
  EXPECT_FALSE(predefined_named("Copy"));
  EXPECT_FALSE(menu_kind_named("normal"));
}

}  // namespace
}  // namespace orvak::shell::detail
