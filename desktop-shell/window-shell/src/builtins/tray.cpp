// The tray group: a page puts an icon with a menu into the desktop's tray. The menu's items
// reach the page as the event "shell://menu-item", like those of any other menu.
#include <glib.h>

#include <atomic>

#include "builtins/arguments.hpp"
#include "builtins/builtin.hpp"
#include "builtins/builtin_state.hpp"
#include "builtins/image_argument.hpp"
#include "builtins/image_path.hpp"
#include "builtins/path_ops.hpp"
#include "builtins/tray_icon.hpp"

namespace orvak::shell::detail {
namespace {

using TrayPtr = std::shared_ptr<TrayIcon>;

ResourceTable& table_of(BuiltinCall& c) {
  return builtins_of(c.caller).resources;
}

// A temp-dir path must lie in a folder meant for such files: the system's temporary folder, the
// user's runtime folder, or one of the application's own. A page may not have the shell make
// folders and write files wherever it likes.
std::expected<std::string, std::string> temp_dir_arg(BuiltinCall& c, std::string_view key) {
  auto path = optional_string(c.call, key);
  if (!path) return std::unexpected(path.error());
  // No value and "" both give "", which TrayIcon::make_folder takes as the system's temporary
  // folder, so the checks below are not needed.
  if (!*path || (*path)->empty()) return std::string();
  // Folded before the comparison below, so that "/tmp/../etc" is judged as "/etc" and not by its
  // "/tmp/" beginning.
  const std::string dir = path::normalize(**path);
  if (!path::is_absolute(dir) || !g_file_test(dir.c_str(), G_FILE_TEST_IS_DIR))
    return std::unexpected(invalid_argument(c.call, key, "expected an existing absolute folder"));
  std::vector<std::string> roots = application_folders(c.core.context.info.identifier);
  roots.emplace_back(g_get_tmp_dir());
  if (const char* runtime = g_get_user_runtime_dir()) roots.emplace_back(runtime);
  for (const std::string& root : roots) {
    const std::string r = path::normalize(root);
    // The added "/" makes the match end at a folder name: with the root "/tmp", "/tmp/a" passes
    // and "/tmpfoo" does not.
    if (dir == r || dir.starts_with(r + "/")) return dir;
  }
  return std::unexpected(invalid_argument(
      c.call, key, "expected a folder inside the temporary, runtime or application folders"));
}

// Gives an error, a null pointer when the page names no menu, or the menu itself. The null pointer
// counts as success, and TrayIcon::set_menu turns it into an empty menu.
std::expected<std::shared_ptr<MenuNode>, std::string> menu_arg(BuiltinCall& c) {
  const nlohmann::json* v = optional_argument(c.call, "menu");
  if (!v) return std::shared_ptr<MenuNode>{};
  auto rid = required_rid(c.call, "menu");
  if (!rid) return std::unexpected(rid.error());
  auto menu = table_of(c).get<MenuNode>(*rid);
  if (!menu) return std::unexpected(menu.error());
  // The table lookup only proves that the rid is a MenuNode, and items and submenus are of that
  // type too, so the kind is tested apart.
  if ((*menu)->kind_of() != MenuKind::menu)
    return std::unexpected(std::string("a tray icon takes a menu, not a submenu or an item"));
  return *menu;
}

// A page's own id must pass valid_tray_id; without one, the process-wide counter makes "tray-1",
// then "tray-2" and so on. Whether the id is already taken is tested in new_tray, not here.
std::expected<std::string, std::string> tray_id_arg(BuiltinCall& c) {
  static std::atomic<unsigned> next{1};
  auto id = optional_string(c.call, "id");
  if (!id) return std::unexpected(id.error());
  if (!*id) return "tray-" + std::to_string(next++);
  if (!valid_tray_id(**id)) {
    return std::unexpected(
        invalid_argument(c.call, "id", "expected 1 to 64 letters, digits, \"_\" or \"-\""));
  }
  return **id;
}

// Reads and checks the arguments before the icon is made and stops at the first error, so a
// refused call leaves no folder or indicator behind. Absent values get the same defaults as in
// TrayOptions.
std::expected<TrayOptions, std::string> read_options(BuiltinCall& c) {
  TrayOptions o;
  auto id = tray_id_arg(c);
  if (!id) return std::unexpected(id.error());
  o.id = *id;
  auto icon = image_argument(c, "icon");
  if (!icon) return std::unexpected(icon.error());
  o.icon = std::move(*icon);
  auto menu = menu_arg(c);
  if (!menu) return std::unexpected(menu.error());
  o.menu = *menu;
  auto tooltip = optional_string(c.call, "tooltip");
  auto title = optional_string(c.call, "title");
  for (const auto* e : {&tooltip, &title})
    if (!*e) return std::unexpected(e->error());
  o.tooltip = tooltip->value_or("");
  o.title = title->value_or("");
  auto visible = optional_bool(c.call, "visible");
  auto on_left = optional_bool(c.call, "showMenuOnLeftClick");
  auto as_template = optional_bool(c.call, "iconAsTemplate");
  for (const auto* e : {&visible, &on_left, &as_template})
    if (!*e) return std::unexpected(e->error());
  o.visible = visible->value_or(true);
  o.show_menu_on_left_click = on_left->value_or(true);
  o.icon_as_template = as_template->value_or(false);
  auto temp_dir = temp_dir_arg(c, "tempDirPath");
  if (!temp_dir) return std::unexpected(temp_dir.error());
  o.temp_dir = *temp_dir;
  return o;
}

// {id?, icon?, menu?, tooltip?, title?, visible?, showMenuOnLeftClick?, iconAsTemplate?,
//  tempDirPath?} -> {rid, id}
void new_tray(BuiltinCall& c) {
  auto options = read_options(c);
  if (!options) return c.call.reply.err(options.error());
  AppBuiltins& app = builtins_of(c.core);
  // app.trays holds weak pointers, and closing a rid through the resources group does not touch
  // it. Dropping the expired entries first frees their ids; otherwise the test below would refuse
  // an id whose icon is gone.
  std::erase_if(app.trays, [](const auto& entry) { return entry.second.expired(); });
  // The map belongs to the application and not to the caller, so an id in use by another webview
  // is refused too.
  if (app.trays.contains(options->id))
    return c.call.reply.err("a tray icon with the id `" + options->id + "` already exists");
  // Copied because the next statement moves the options away, while the map and the answer still
  // need the id.
  const std::string id = options->id;
  auto tray = TrayIcon::create(std::move(*options), shared_record(c.core, c.caller));
  if (!tray) return c.call.reply.err(tray.error());
  auto rid = table_of(c).add(*tray);
  // When the table is full, `tray` holds the last reference, and returning destroys the icon along
  // with its folder.
  if (!rid) return c.call.reply.err(rid.error());
  app.trays.emplace(id, *tray);
  c.call.reply.ok(nlohmann::json{{"rid", *rid}, {"id", id}});
}

// The calling webview's tray icon with that id, or null.
std::optional<Rid> rid_by_id(BuiltinCall& c, const std::string& id) {
  AppBuiltins& app = builtins_of(c.core);
  auto it = app.trays.find(id);
  auto tray = it == app.trays.end() ? nullptr : it->second.lock();
  // The id map covers all webviews but the table only the caller's, so another webview's icon is
  // found in the map, has no rid here and gives nullopt.
  return tray ? table_of(c).rid_of(tray.get()) : std::nullopt;
}

// {id} -> rid or null
void get_by_id(BuiltinCall& c) {
  auto id = required_string(c.call, "id");
  if (!id) return c.call.reply.err(id.error());
  auto rid = rid_by_id(c, *id);
  if (!rid) return c.call.reply.ok(nullptr);
  c.call.reply.ok(*rid);
}

// {id}: the icon leaves the tray at once. Answers whether there was one.
void remove_by_id(BuiltinCall& c) {
  auto id = required_string(c.call, "id");
  if (!id) return c.call.reply.err(id.error());
  // Going through rid_by_id keeps a page to its own icons: for another webview's id the answer is
  // false and nothing changes.
  auto rid = rid_by_id(c, *id);
  if (!rid) return c.call.reply.ok(false);
  (void)table_of(c).close(*rid);
  // Frees the id at once; otherwise the entry would stay until new_tray next sweeps the map.
  builtins_of(c.core).trays.erase(*id);
  c.call.reply.ok(true);
}

// Finds the calling webview's icon from the rid and hands it to fn, or answers with the error. fn
// must send the reply itself on each of its paths. The local shared pointer keeps the icon alive
// while fn runs.
template <class F>
void on_tray(BuiltinCall& c, F fn) {
  auto rid = required_rid(c.call);
  if (!rid) return c.call.reply.err(rid.error());
  auto tray = table_of(c).get<TrayIcon>(*rid);
  if (!tray) return c.call.reply.err(tray.error());
  fn(**tray);
}

void done(BuiltinCall& c, const std::expected<void, std::string>& r) {
  if (!r) return c.call.reply.err(r.error());
  c.call.reply.ok(nullptr);
}

// {rid, icon: image rid, bytes or null}
void set_icon(BuiltinCall& c) {
  on_tray(c, [&](TrayIcon& t) {
    auto icon = image_argument(c, "icon");
    if (!icon) return c.call.reply.err(icon.error());
    done(c, t.set_icon(std::move(*icon)));
  });
}

// {rid, asTemplate}
void set_icon_as_template(BuiltinCall& c) {
  on_tray(c, [&](TrayIcon& t) {
    auto on = required_bool(c.call, "asTemplate");
    if (!on) return c.call.reply.err(on.error());
    t.set_icon_as_template(*on);
    c.call.reply.ok(nullptr);
  });
}

// {rid, icon, asTemplate}
void set_icon_with_as_template(BuiltinCall& c) {
  on_tray(c, [&](TrayIcon& t) {
    auto icon = image_argument(c, "icon");
    if (!icon) return c.call.reply.err(icon.error());
    // Both arguments are read before either is applied, so a bad asTemplate leaves the icon as it
    // was.
    auto on = required_bool(c.call, "asTemplate");
    if (!on) return c.call.reply.err(on.error());
    t.set_icon_as_template(*on);
    done(c, t.set_icon(std::move(*icon)));
  });
}

// {rid, menu: menu rid or null}
void set_menu(BuiltinCall& c) {
  on_tray(c, [&](TrayIcon& t) {
    auto menu = menu_arg(c);
    if (!menu) return c.call.reply.err(menu.error());
    t.set_menu(*menu);
    c.call.reply.ok(nullptr);
  });
}

// {rid, onLeft}
void set_show_menu_on_left_click(BuiltinCall& c) {
  on_tray(c, [&](TrayIcon& t) {
    auto on = required_bool(c.call, "onLeft");
    if (!on) return c.call.reply.err(on.error());
    t.set_show_menu_on_left_click(*on);
    c.call.reply.ok(nullptr);
  });
}

// {rid, path: folder or null}
void set_temp_dir_path(BuiltinCall& c) {
  on_tray(c, [&](TrayIcon& t) {
    auto dir = temp_dir_arg(c, "path");
    if (!dir) return c.call.reply.err(dir.error());
    done(c, t.set_temp_dir(*dir));
  });
}

// {rid, <key>: text or null}
template <void (TrayIcon::*set)(std::string)>
void set_text(BuiltinCall& c, std::string_view key) {
  // The setter is a template argument, so title and tooltip share this body; null becomes "" and
  // clears the text.
  on_tray(c, [&](TrayIcon& t) {
    auto text = optional_string(c.call, key);
    if (!text) return c.call.reply.err(text.error());
    (t.*set)(text->value_or(""));
    c.call.reply.ok(nullptr);
  });
}
void set_title(BuiltinCall& c) {
  set_text<&TrayIcon::set_title>(c, "title");
}
void set_tooltip(BuiltinCall& c) {
  set_text<&TrayIcon::set_tooltip>(c, "tooltip");
}

// {rid, visible}
void set_visible(BuiltinCall& c) {
  on_tray(c, [&](TrayIcon& t) {
    auto on = required_bool(c.call, "visible");
    if (!on) return c.call.reply.err(on.error());
    t.set_visible(*on);
    c.call.reply.ok(nullptr);
  });
}

// find_builtin looks these up by key through a map, so their order has no effect. The array has
// static storage, which lets the registry keep pointers to its entries.
constexpr Builtin table[] = {
    {"plugin:tray|get_by_id", get_by_id},
    {"plugin:tray|new", new_tray},
    {"plugin:tray|remove_by_id", remove_by_id},
    {"plugin:tray|set_icon", set_icon},
    {"plugin:tray|set_icon_as_template", set_icon_as_template},
    {"plugin:tray|set_icon_with_as_template", set_icon_with_as_template},
    {"plugin:tray|set_menu", set_menu},
    {"plugin:tray|set_show_menu_on_left_click", set_show_menu_on_left_click},
    {"plugin:tray|set_temp_dir_path", set_temp_dir_path},
    {"plugin:tray|set_title", set_title},
    {"plugin:tray|set_tooltip", set_tooltip},
    {"plugin:tray|set_visible", set_visible},
};

}  // namespace

std::span<const Builtin> tray_builtins() {
  return table;
}

}  // namespace orvak::shell::detail
