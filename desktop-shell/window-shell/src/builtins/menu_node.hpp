// A menu as the built-ins hold it: a tree of nodes, each a resource of its webview. A node is
// only the model; the GTK widgets that show it (a window's menu bar, a popup, a tray icon's
// menu) are its views, made and kept in step by menu_view.cpp. One node may appear in several
// menus and several views at once.
#pragma once

#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "builtins/resource_table.hpp"
#include "orvak/shell/context.hpp"

namespace orvak::shell::detail {

struct WindowRecord;
struct MenuViews;

enum class MenuKind { menu, submenu, item, check, icon, predefined };

// The items every GTK desktop knows how to carry out by itself.
enum class Predefined {
  separator,
  copy,
  cut,
  paste,
  select_all,
  undo,
  redo,
  minimize,
  maximize,
  fullscreen,
  close_window,
  quit,
  about,
};

class MenuNode : public Resource {
 public:
  static constexpr std::string_view kind_name = "menu or menu item";
  std::string_view kind() const override;

  MenuNode(MenuKind kind, std::weak_ptr<WindowRecord> owner);
  ~MenuNode() override;

  MenuKind kind_of() const { return kind_; }
  bool holds_items() const { return kind_ == MenuKind::menu || kind_ == MenuKind::submenu; }

  std::string id;
  std::string text;
  bool enabled = true;
  bool checked = false;           // check items
  std::string accelerator;        // as the page gave it; "" for none
  std::optional<RgbaImage> icon;  // icon items
  Predefined predefined = Predefined::separator;
  // The webview whose page hears this item's activations.
  std::weak_ptr<WindowRecord> owner;

  const std::vector<std::shared_ptr<MenuNode>>& items() const { return items_; }
  // Refuses when this node holds no items, when `item` is a top-level menu, or when `item`
  // would come to hold itself.
  std::expected<void, std::string> insert(std::size_t position,
                                          std::vector<std::shared_ptr<MenuNode>> items);
  std::expected<void, std::string> remove(const MenuNode& item);
  std::expected<std::shared_ptr<MenuNode>, std::string> remove_at(std::size_t position);
  // The first node below this one (depth first) whose id is `id`.
  std::shared_ptr<MenuNode> find(std::string_view id) const;
  bool contains(const MenuNode& node) const;

  // The widgets that show this node; menu_view.cpp keeps them.
  MenuViews& views() { return *views_; }

 private:
  MenuKind kind_;
  std::vector<std::shared_ptr<MenuNode>> items_;
  std::unique_ptr<MenuViews> views_;
};

// "menu", "submenu", "item", "check", "icon", "predefined"; nothing for any other text.
std::optional<MenuKind> menu_kind_named(std::string_view name);
std::string_view menu_kind_name(MenuKind kind);
// "separator", "copy", ... "about".
std::optional<Predefined> predefined_named(std::string_view name);
std::string_view predefined_name(Predefined item);

}  // namespace orvak::shell::detail
