// The menu group: pages build menus of items, then show them as the window's menu bar, as the
// application's menu bar on every window, as a popup, or as a tray icon's menu. An item's
// activation reaches the page that made it as the event "shell://menu-item".
#include "builtins/arguments.hpp"
#include "builtins/builtin.hpp"
#include "builtins/builtin_state.hpp"
#include "builtins/image_argument.hpp"
#include "builtins/menu_accelerator.hpp"
#include "builtins/menu_bar.hpp"
#include "builtins/menu_popup.hpp"
#include "builtins/menu_view.hpp"

namespace orvak::shell::detail {
namespace {

using NodePtr = std::shared_ptr<MenuNode>;

// Rids are resolved in the calling webview's own table, so the same number sent by another webview
// is looked up elsewhere.
ResourceTable& table_of(BuiltinCall& c) {
  return builtins_of(c.caller).resources;
}

// The key lets one call name two nodes: remove reads the menu from "rid" and the child from
// "item".
std::expected<NodePtr, std::string> node_arg(BuiltinCall& c, std::string_view key = "rid") {
  auto rid = required_rid(c.call, key);
  if (!rid) return std::unexpected(rid.error());
  return table_of(c).get<MenuNode>(*rid);
}

// A lookup error passes through unchanged, since the kind is tested only when a node was found.
std::expected<NodePtr, std::string> container_arg(BuiltinCall& c) {
  auto node = node_arg(c);
  if (node && !(*node)->holds_items())
    return std::unexpected(std::string("only a menu or a submenu holds items"));
  return node;
}

// {rid, id, kind}: the rid under which the calling webview holds the node; a node whose rid
// the page closed is taken into the table again, so the answer always names a usable rid.
std::expected<nlohmann::json, std::string> describe(BuiltinCall& c, const NodePtr& node) {
  ResourceTable& table = table_of(c);
  // The lookup goes by the node's address, so describing a node that is still in the table repeats
  // its rid and adds no second entry.
  auto rid = table.rid_of(node.get());
  if (!rid) {
    auto added = table.add(node);
    if (!added) return std::unexpected(added.error());
    rid = *added;
  }
  return nlohmann::json{{"rid", *rid}, {"id", node->id}, {"kind", menu_kind_name(node->kind_of())}};
}

// Sends exactly one reply, the description or the error, so a caller returns right after it.
void answer(BuiltinCall& c, const NodePtr& node) {
  auto d = describe(c, node);
  if (!d) return c.call.reply.err(d.error());
  c.call.reply.ok(*d);
}

// All or nothing: the first bad rid ends the call with its error before any node reaches a menu.
// Repeated rids are not filtered here; the list goes on to the menu's insert as it was given.
std::expected<std::vector<NodePtr>, std::string> items_arg(BuiltinCall& c, std::string_view key) {
  auto rids = rid_list(c.call, key);
  if (!rids) return std::unexpected(rids.error());
  std::vector<NodePtr> nodes;
  for (Rid rid : *rids) {
    auto node = table_of(c).get<MenuNode>(rid);
    if (!node) return std::unexpected(node.error());
    nodes.push_back(*node);
  }
  return nodes;
}

// Empty text is valid and means no accelerator. The converted text is thrown away, since only its
// success matters here; the node keeps the page's own spelling.
std::expected<void, std::string> check_accelerator(const std::string& text) {
  if (text.empty()) return {};
  auto gtk = gtk_accelerator_text(text);
  if (!gtk) return std::unexpected("accelerator `" + text + "`: " + gtk.error());
  return {};
}

// Fills the options of a new node; every option is optional.
std::expected<void, std::string> read_options(BuiltinCall& c, MenuNode& node) {
  auto id = optional_string(c.call, "id");
  auto text = optional_string(c.call, "text");
  auto enabled = optional_bool(c.call, "enabled");
  auto checked = optional_bool(c.call, "checked");
  auto accelerator = optional_string(c.call, "accelerator");
  // Errors are tested before anything is dereferenced below. There are two loops because the
  // string and the bool results are different types.
  for (const auto* e : {&id, &text, &accelerator})
    if (!*e) return std::unexpected(e->error());
  for (const auto* e : {&enabled, &checked})
    if (!*e) return std::unexpected(e->error());
  // Each result is an optional inside an expected: one star reaches the optional, two reach the
  // value. An option that was left out keeps the value the node was constructed with.
  if (*id) node.id = **id;
  if (*text) node.text = **text;
  if (*enabled) node.enabled = **enabled;
  if (*checked) node.checked = **checked;
  if (*accelerator) {
    if (auto ok = check_accelerator(**accelerator); !ok) return ok;
    node.accelerator = **accelerator;
  }
  // Only an icon node reads "icon"; for the other kinds the argument is ignored, without an error.
  if (node.kind_of() == MenuKind::icon) {
    auto icon = image_argument(c, "icon");
    if (!icon) return std::unexpected(icon.error());
    node.icon = std::move(*icon);
  }
  // Unlike the other options, "item" is required for this kind, because a predefined node means
  // nothing until it is known which one it stands for.
  if (node.kind_of() == MenuKind::predefined) {
    auto item = required_string(c.call, "item");
    if (!item) return std::unexpected(item.error());
    auto which = predefined_named(*item);
    if (!which) return std::unexpected("unknown predefined item `" + *item + "`");
    node.predefined = *which;
  }
  // "items" is read only for a menu or a submenu. The menu's insert can still refuse the nodes,
  // and then the creation as a whole fails.
  if (node.holds_items() && optional_argument(c.call, "items")) {
    auto items = items_arg(c, "items");
    if (!items) return std::unexpected(items.error());
    if (auto ok = node.insert(0, std::move(*items)); !ok) return ok;
  }
  return {};
}

// {kind, id?, text?, enabled?, checked?, accelerator?, icon?, item?, items?} -> {rid, id, kind}
void new_menu(BuiltinCall& c) {
  auto kind_text = required_string(c.call, "kind");
  if (!kind_text) return c.call.reply.err(kind_text.error());
  auto kind = menu_kind_named(*kind_text);
  if (!kind)
    return c.call.reply.err(invalid_argument(c.call, "kind", "unknown kind " + *kind_text));
  // The node is filled before it enters the table, so a refused option leaves no rid behind: the
  // shared pointer simply drops the node.
  auto node = std::make_shared<MenuNode>(*kind, shared_record(c.core, c.caller));
  if (auto ok = read_options(c, *node); !ok) return c.call.reply.err(ok.error());
  auto rid = table_of(c).add(node);
  if (!rid) return c.call.reply.err(rid.error());
  // The default id can be set only now, since it is the rid in decimal: rid 7 gives id "7". An id
  // passed as empty text is treated like a missing one.
  if (node->id.empty()) node->id = std::to_string(*rid);
  answer(c, node);
}

// The common end of append, prepend and insert, which differ only in the position. The nodes are
// changed first, then the shown views are refreshed, then the page is answered; a refused insert
// skips the refresh.
void insert_items(BuiltinCall& c, NodePtr menu, std::size_t position) {
  auto items = items_arg(c, "items");
  if (!items) return c.call.reply.err(items.error());
  if (auto ok = menu->insert(position, std::move(*items)); !ok) return c.call.reply.err(ok.error());
  refresh_items(*menu);
  c.call.reply.ok(nullptr);
}

void append(BuiltinCall& c) {
  auto menu = container_arg(c);
  if (!menu) return c.call.reply.err(menu.error());
  // The position just past the last item, read from the menu as it is now.
  insert_items(c, *menu, (*menu)->items().size());
}

void prepend(BuiltinCall& c) {
  auto menu = container_arg(c);
  if (!menu) return c.call.reply.err(menu.error());
  insert_items(c, *menu, 0);
}

void insert(BuiltinCall& c) {
  auto menu = container_arg(c);
  if (!menu) return c.call.reply.err(menu.error());
  // The current item count is passed as the bound, since inserting at the end is the same as
  // append.
  auto position = required_index(c.call, "position", (*menu)->items().size());
  if (!position) return c.call.reply.err(position.error());
  insert_items(c, *menu, *position);
}

// The child is found by identity, not by id, so two items with equal ids are not confused. Its rid
// is not closed here, so the page can still name the item and insert it again.
void remove(BuiltinCall& c) {
  auto menu = container_arg(c);
  if (!menu) return c.call.reply.err(menu.error());
  auto item = node_arg(c, "item");
  if (!item) return c.call.reply.err(item.error());
  if (auto ok = (*menu)->remove(**item); !ok) return c.call.reply.err(ok.error());
  refresh_items(**menu);
  c.call.reply.ok(nullptr);
}

void remove_at(BuiltinCall& c) {
  auto menu = container_arg(c);
  if (!menu) return c.call.reply.err(menu.error());
  // SIZE_MAX sets no practical bound here; refusing a position that has no item is left to the
  // menu's own remove_at.
  auto position = required_index(c.call, "position", SIZE_MAX);
  if (!position) return c.call.reply.err(position.error());
  auto removed = (*menu)->remove_at(*position);
  if (!removed) return c.call.reply.err(removed.error());
  refresh_items(**menu);
  // The page gave only a position and may hold no rid for the item, so the reply describes it,
  // adding it to the table if needed.
  answer(c, *removed);
}

// Describing can add items to the caller's table, so this is not a pure read. If one item cannot
// be described, the page gets that error and no partial list.
void items(BuiltinCall& c) {
  auto menu = container_arg(c);
  if (!menu) return c.call.reply.err(menu.error());
  nlohmann::json list = nlohmann::json::array();
  for (const auto& item : (*menu)->items()) {
    auto d = describe(c, item);
    if (!d) return c.call.reply.err(d.error());
    list.push_back(std::move(*d));
  }
  c.call.reply.ok(list);
}

// {rid, id}: the first item below the menu with that id, or null.
void get(BuiltinCall& c) {
  auto menu = container_arg(c);
  if (!menu) return c.call.reply.err(menu.error());
  auto id = required_string(c.call, "id");
  if (!id) return c.call.reply.err(id.error());
  auto found = (*menu)->find(*id);
  // No match is an ordinary answer, null, and not an error.
  if (!found) return c.call.reply.ok(nullptr);
  answer(c, found);
}

// The getters and setters of an item's state: each names what it reads and who has it.
template <class F>
void on_item(BuiltinCall& c, F fn) {
  auto node = node_arg(c);
  if (!node) return c.call.reply.err(node.error());
  if ((*node)->kind_of() == MenuKind::menu)
    return c.call.reply.err(std::string("a menu has no text, state or accelerator; its items do"));
  fn(**node);
}

void text(BuiltinCall& c) {
  on_item(c, [&](MenuNode& n) { c.call.reply.ok(n.text); });
}
void is_enabled(BuiltinCall& c) {
  on_item(c, [&](MenuNode& n) { c.call.reply.ok(n.enabled); });
}
void is_checked(BuiltinCall& c) {
  on_item(c, [&](MenuNode& n) {
    if (n.kind_of() != MenuKind::check)
      return c.call.reply.err(std::string("only a check item is checked or not"));
    c.call.reply.ok(n.checked);
  });
}

// Like the other setters, it stores the new value before refresh_item, which is given nothing but
// the node and so has to find the new state there. A bad argument returns earlier and leaves the
// item as it was.
void set_text(BuiltinCall& c) {
  on_item(c, [&](MenuNode& n) {
    auto text = required_string(c.call, "text");
    if (!text) return c.call.reply.err(text.error());
    n.text = *text;
    refresh_item(n);
    c.call.reply.ok(nullptr);
  });
}

void set_enabled(BuiltinCall& c) {
  on_item(c, [&](MenuNode& n) {
    auto enabled = required_bool(c.call, "enabled");
    if (!enabled) return c.call.reply.err(enabled.error());
    n.enabled = *enabled;
    refresh_item(n);
    c.call.reply.ok(nullptr);
  });
}

void set_checked(BuiltinCall& c) {
  on_item(c, [&](MenuNode& n) {
    // The kind is tested before the argument is read, so an item of another kind gets this error
    // even when "checked" is missing.
    if (n.kind_of() != MenuKind::check)
      return c.call.reply.err(std::string("only a check item is checked or not"));
    auto checked = required_bool(c.call, "checked");
    if (!checked) return c.call.reply.err(checked.error());
    n.checked = *checked;
    refresh_item(n);
    c.call.reply.ok(nullptr);
  });
}

// {rid, accelerator: text or null}
void set_accelerator(BuiltinCall& c) {
  on_item(c, [&](MenuNode& n) {
    if (n.holds_items()) return c.call.reply.err(std::string("a submenu has no accelerator"));
    auto accelerator = optional_string(c.call, "accelerator");
    if (!accelerator) return c.call.reply.err(accelerator.error());
    // Null and a missing argument both become empty text, which clears the accelerator.
    const std::string text = accelerator->value_or("");
    // Checked before it is stored, so a refused text leaves the old accelerator in place.
    if (auto ok = check_accelerator(text); !ok) return c.call.reply.err(ok.error());
    n.accelerator = text;
    refresh_item(n);
    c.call.reply.ok(nullptr);
  });
}

// {rid, icon: image rid, bytes or null}
void set_icon(BuiltinCall& c) {
  on_item(c, [&](MenuNode& n) {
    if (n.kind_of() != MenuKind::icon)
      return c.call.reply.err(std::string("only an icon item has an icon"));
    auto icon = image_argument(c, "icon");
    if (!icon) return c.call.reply.err(icon.error());
    // Reached only when the image could be read, so a failed call keeps the previous icon.
    n.icon = std::move(*icon);
    refresh_item(n);
    c.call.reply.ok(nullptr);
  });
}

// Stricter than container_arg: a submenu holds items too, but only a node of kind menu can be a
// bar or a popup.
std::expected<NodePtr, std::string> top_menu_arg(BuiltinCall& c) {
  auto node = node_arg(c);
  if (node && (*node)->kind_of() != MenuKind::menu)
    return std::unexpected(std::string("only a menu (not a submenu or an item) can be shown"));
  return node;
}

void set_as_window_menu(BuiltinCall& c) {
  auto menu = top_menu_arg(c);
  if (!menu) return c.call.reply.err(menu.error());
  // The window pointer can be null by the time the call runs; set_as_app_menu has no such test
  // because its menu is not tied to the caller's window.
  if (!c.caller.window) return c.call.reply.err(std::string(window_gone_error));
  set_window_menu(c.core, c.caller, *menu);
  c.call.reply.ok(nullptr);
}

void set_as_app_menu(BuiltinCall& c) {
  auto menu = top_menu_arg(c);
  if (!menu) return c.call.reply.err(menu.error());
  set_app_menu(c.core, c.caller, *menu);
  c.call.reply.ok(nullptr);
}

// {rid, position?: {x, y}}: at the pointer, or at the point of the page (logical pixels from
// the webview's top left corner).
void popup(BuiltinCall& c) {
  auto menu = top_menu_arg(c);
  if (!menu) return c.call.reply.err(menu.error());
  // Left empty when no position is given, which popup_menu takes as the pointer's place.
  std::optional<std::pair<double, double>> at;
  if (const auto* p = optional_argument(c.call, "position")) {
    // A value that is not an object gives end() for both, and the test below refuses it. So {"x":
    // 10, "y": 4.5} passes, while {"x": 10}, [10, 4.5] and {"x": "10", "y": 4} are errors.
    const auto x = p->is_object() ? p->find("x") : p->end();
    const auto y = p->is_object() ? p->find("y") : p->end();
    if (!p->is_object() || x == p->end() || y == p->end() || !x->is_number() || !y->is_number())
      return c.call.reply.err(invalid_argument(c.call, "position", "expected {x, y} in numbers"));
    at.emplace(x->get<double>(), y->get<double>());
  }
  if (auto shown = popup_menu(c.core, c.caller, *menu, at); !shown)
    return c.call.reply.err(shown.error());
  c.call.reply.ok(nullptr);
}

// The application menu of a GTK desktop: the predefined items in their usual places.
void create_default(BuiltinCall& c) {
  // Every node of the default menu gets the same owner, the calling webview's record, as in
  // new_menu.
  auto owner = shared_record(c.core, c.caller);
  auto item = [&](Predefined p) {
    auto node = std::make_shared<MenuNode>(MenuKind::predefined, owner);
    node->predefined = p;
    // The id is the predefined name, so it can repeat: the two separators share one id, and get
    // finds only the first.
    node->id = std::string(predefined_name(p));
    return node;
  };
  auto submenu = [&](std::string text, std::vector<NodePtr> items) {
    auto node = std::make_shared<MenuNode>(MenuKind::submenu, owner);
    // The English title serves as both text and id, so a page can fetch the submenu with get and
    // "File".
    node->text = text;
    node->id = text;
    (void)node->insert(0, std::move(items));
    return node;
  };
  using enum Predefined;
  auto menu = std::make_shared<MenuNode>(MenuKind::menu, owner);
  (void)menu->insert(0, {
                            submenu("File", {item(close_window), item(separator), item(quit)}),
                            submenu("Edit", {item(undo), item(redo), item(separator), item(cut),
                                             item(copy), item(paste), item(select_all)}),
                            submenu("View", {item(fullscreen)}),
                            submenu("Window", {item(minimize), item(maximize)}),
                            submenu("Help", {item(about)}),
                        });
  // Only the top menu enters the table. Its submenus and items get their rids when items, get or
  // remove_at first describes them.
  auto rid = table_of(c).add(menu);
  if (!rid) return c.call.reply.err(rid.error());
  menu->id = std::to_string(*rid);
  answer(c, menu);
}

// These two mean something only on another desktop, whose application menu has a help menu
// and a windows menu of its own. Here they change nothing and answer null.
void other_desktop_only(BuiltinCall& c) {
  c.call.reply.ok(nullptr);
}

// Binds each command name a page can call to its handler, kept in name order. A new handler is
// unreachable until it has an entry here.
constexpr Builtin table[] = {
    {"plugin:menu|append", append},
    {"plugin:menu|create_default", create_default},
    {"plugin:menu|get", get},
    {"plugin:menu|insert", insert},
    {"plugin:menu|is_checked", is_checked},
    {"plugin:menu|is_enabled", is_enabled},
    {"plugin:menu|items", items},
    {"plugin:menu|new", new_menu},
    {"plugin:menu|popup", popup},
    {"plugin:menu|prepend", prepend},
    {"plugin:menu|remove", remove},
    {"plugin:menu|remove_at", remove_at},
    {"plugin:menu|set_accelerator", set_accelerator},
    {"plugin:menu|set_as_app_menu", set_as_app_menu},
    {"plugin:menu|set_as_help_menu_for_nsapp", other_desktop_only},
    {"plugin:menu|set_as_window_menu", set_as_window_menu},
    {"plugin:menu|set_as_windows_menu_for_nsapp", other_desktop_only},
    {"plugin:menu|set_checked", set_checked},
    {"plugin:menu|set_enabled", set_enabled},
    {"plugin:menu|set_icon", set_icon},
    {"plugin:menu|set_text", set_text},
    {"plugin:menu|text", text},
};

}  // namespace

// The span points at a constant with static storage, so it may be kept for the life of the
// process.
std::span<const Builtin> menu_builtins() {
  return table;
}

}  // namespace orvak::shell::detail
