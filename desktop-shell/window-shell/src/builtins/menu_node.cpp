/*
 * Turns menu kinds and predefined items into their text names and back, and edits and searches the
 * tree of menu nodes. One table per enum serves both directions, so parsing and printing cannot
 * drift apart. insert() checks the whole request before it changes anything and uses contains() to
 * keep cycles out of the tree; the recursion in contains() and find() ends only because of that.
 * Edits here change the model alone, so widgets already built keep their old items until
 * refresh_items() runs.
 */
#include "builtins/menu_node.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "builtins/menu_view.hpp"

namespace orvak::shell::detail {

namespace {

constexpr std::array<std::pair<std::string_view, MenuKind>, 6> kinds = {{
    {"menu", MenuKind::menu},
    {"submenu", MenuKind::submenu},
    {"item", MenuKind::item},
    {"check", MenuKind::check},
    {"icon", MenuKind::icon},
    {"predefined", MenuKind::predefined},
}};

constexpr std::array<std::pair<std::string_view, Predefined>, 13> predefined_items = {{
    {"separator", Predefined::separator},
    {"copy", Predefined::copy},
    {"cut", Predefined::cut},
    {"paste", Predefined::paste},
    {"select_all", Predefined::select_all},
    {"undo", Predefined::undo},
    {"redo", Predefined::redo},
    {"minimize", Predefined::minimize},
    {"maximize", Predefined::maximize},
    {"fullscreen", Predefined::fullscreen},
    {"close_window", Predefined::close_window},
    {"quit", Predefined::quit},
    {"about", Predefined::about},
}};

// Gives the name of the first row whose value matches, and an empty text for a value with no row,
// so a new enum value needs its row here too.
template <class Table, class Value>
std::string_view name_in(const Table& table, Value v) {
  for (const auto& [name, value] : table)
    if (value == v) return name;
  return "";
}

template <class Table>
auto value_in(const Table& table, std::string_view name)
    -> std::optional<typename Table::value_type::second_type> {
  for (const auto& [n, value] : table)
    if (n == name) return value;
  return std::nullopt;
}

}  // namespace

std::optional<MenuKind> menu_kind_named(std::string_view name) {
  return value_in(kinds, name);
}
std::string_view menu_kind_name(MenuKind kind) {
  return name_in(kinds, kind);
}
std::optional<Predefined> predefined_named(std::string_view name) {
  return value_in(predefined_items, name);
}
std::string_view predefined_name(Predefined item) {
  return name_in(predefined_items, item);
}

MenuNode::MenuNode(MenuKind kind, std::weak_ptr<WindowRecord> o)
    : owner(std::move(o)), kind_(kind), views_(std::make_unique<MenuViews>()) {}

// Defined here and not in the header because destroying the unique_ptr needs the full MenuViews
// type, which the header only declares.
MenuNode::~MenuNode() = default;

std::string_view MenuNode::kind() const {
  return kind_ == MenuKind::menu ? "menu" : "menu item";
}

// Looks below this node only: a node does not contain itself, which is why insert() compares the
// pointers as well.
bool MenuNode::contains(const MenuNode& node) const {
  for (const auto& item : items_)
    if (item.get() == &node || item->contains(node)) return true;
  return false;
}

std::expected<void, std::string> MenuNode::insert(std::size_t position,
                                                  std::vector<std::shared_ptr<MenuNode>> items) {
  if (!holds_items()) return std::unexpected(std::string("only a menu or a submenu holds items"));
  // A position equal to the size appends: with three items, 3 is accepted and 4 is refused.
  if (position > items_.size())
    return std::unexpected("position " + std::to_string(position) + " is past the last item");
  // All items are checked before the first goes in, so a refusal leaves the list as it was. The
  // pointers must not be null.
  for (const auto& item : items) {
    if (item->kind_of() == MenuKind::menu)
      return std::unexpected(std::string("a menu cannot be an item; use a submenu"));
    // Putting submenu S into its own child C is refused here: this is C, and S contains it.
    if (item.get() == this || item->contains(*this))
      return std::unexpected(std::string("a submenu cannot hold itself"));
  }
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(position), items.begin(), items.end());
  return {};
}

// Matches by address, not by id, and takes out one occurrence, the first, when the item was
// inserted twice.
std::expected<void, std::string> MenuNode::remove(const MenuNode& item) {
  auto it =
      std::find_if(items_.begin(), items_.end(), [&](const auto& i) { return i.get() == &item; });
  if (it == items_.end()) return std::unexpected(std::string("the item is not in this menu"));
  items_.erase(it);
  return {};
}

std::expected<std::shared_ptr<MenuNode>, std::string> MenuNode::remove_at(std::size_t position) {
  if (!holds_items()) return std::unexpected(std::string("only a menu or a submenu holds items"));
  if (position >= items_.size())
    return std::unexpected("there is no item at position " + std::to_string(position));
  // Takes a reference before the erase, as the list may hold the last one.
  auto item = items_[position];
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(position));
  return item;
}

std::shared_ptr<MenuNode> MenuNode::find(std::string_view wanted) const {
  for (const auto& item : items_) {
    if (item->id == wanted) return item;
    if (auto below = item->find(wanted)) return below;
  }
  return nullptr;
}

}  // namespace orvak::shell::detail
