// The path group: text helpers on POSIX paths, and the user's and the application's folders.
#include <glib.h>

#include <array>
#include <vector>

#include "builtins/builtin.hpp"
#include "builtins/path_ops.hpp"

namespace orvak::shell::detail {
namespace {

std::string invalid(const Call& call, std::string_view key, std::string_view why) {
  return "invalid args `" + std::string(key) + "` for command `" + call.name +
         "`: " + std::string(why);
}

// An optional string argument: absent or null gives the empty text.
std::expected<std::string, std::string> optional_string(const Call& call, std::string_view key) {
  // Arguments that are not a JSON object count as an absent key here, whereas string_list()
  // refuses them.
  const auto* json = std::get_if<nlohmann::json>(&call.args);
  if (!json || !json->is_object()) return std::string();
  const auto it = json->find(key);
  if (it == json->end() || it->is_null()) return std::string();
  if (!it->is_string()) return std::unexpected(invalid(call, key, "expected a string"));
  return it->get<std::string>();
}

// A required list: a missing key, null, or one element that is not a string fails the whole call.
// An empty array passes and gives an empty list.
std::expected<std::vector<std::string>, std::string> string_list(const Call& call,
                                                                 std::string_view key) {
  const auto* json = std::get_if<nlohmann::json>(&call.args);
  // The default iterator is only a filler; the next test repeats the same conditions first, so it
  // is never compared.
  const auto it = json && json->is_object() ? json->find(key) : nlohmann::json::const_iterator{};
  if (!json || !json->is_object() || it == json->end()) {
    return std::unexpected(
        invalid(call, key, "command " + call.name + " missing required key " + std::string(key)));
  }
  if (!it->is_array()) return std::unexpected(invalid(call, key, "expected an array of strings"));
  std::vector<std::string> list;
  for (const auto& item : *it) {
    if (!item.is_string()) {
      return std::unexpected(invalid(call, key, "expected an array of strings"));
    }
    list.push_back(item.get<std::string>());
  }
  return list;
}

// Reads "path", gives it to `fn` and answers what `fn` gives.
template <class F>
void on_path(BuiltinCall& c, F fn) {
  // Answers the call exactly once, with the error or with the result, so fn must only compute and
  // not reply itself.
  auto text = required_string(c.call, "path");
  if (!text) return c.call.reply.err(text.error());
  c.call.reply.ok(fn(*text));
}

void basename(BuiltinCall& c) {
  auto text = required_string(c.call, "path");
  if (!text) return c.call.reply.err(text.error());
  auto ext = optional_string(c.call, "ext");
  if (!ext) return c.call.reply.err(ext.error());
  // The path:: prefix is needed throughout these handlers, because they bear the same names as the
  // helpers they call.
  c.call.reply.ok(path::basename(*text, *ext));
}
void dirname(BuiltinCall& c) {
  on_path(c, [](const std::string& p) { return path::dirname(p); });
}
void extname(BuiltinCall& c) {
  on_path(c, [](const std::string& p) { return path::extname(p); });
}
void is_absolute(BuiltinCall& c) {
  on_path(c, [](const std::string& p) { return path::is_absolute(p); });
}
void normalize(BuiltinCall& c) {
  on_path(c, [](const std::string& p) { return path::normalize(p); });
}

void join(BuiltinCall& c) {
  auto parts = string_list(c.call, "paths");
  if (!parts) return c.call.reply.err(parts.error());
  // An empty list is no error: it joins to ".".
  c.call.reply.ok(path::join(*parts));
}

void resolve(BuiltinCall& c) {
  auto parts = string_list(c.call, "paths");
  if (!parts) return c.call.reply.err(parts.error());
  // The text from GLib belongs to the caller. It can be freed right after resolve(), which returns
  // a string of its own.
  gchar* cwd = g_get_current_dir();
  std::string resolved = path::resolve(*parts, cwd);
  g_free(cwd);
  c.call.reply.ok(resolved);
}

// The folders a page may ask for by name. The application's own folders are the user's
// folders of their kind with the application's identifier below them.
struct Directory {
  std::string_view name;
  // A function and not a stored path, so GLib is asked only when the folder is wanted. It may give
  // null.
  const char* (*base)();
  bool per_application = false;
  std::string_view below{};  // a further folder below the application's, for its logs
};

// Binds the folder kind at compile time, so that the special folders fit the same argument-free
// pointer type as GLib's other getters.
template <GUserDirectory which>
const char* special() {
  return g_get_user_special_dir(which);
}

const std::array<Directory, 18>& directories() {
  // Lives until the program ends, so resolve_directory() may keep a pointer to a row.
  static const std::array<Directory, 18> table = {{
      {"app_cache", g_get_user_cache_dir, true, {}},
      {"app_config", g_get_user_config_dir, true, {}},
      {"app_data", g_get_user_data_dir, true, {}},
      {"app_log", g_get_user_data_dir, true, "logs"},
      {"cache", g_get_user_cache_dir, false},
      {"config", g_get_user_config_dir, false},
      {"data", g_get_user_data_dir, false},
      {"desktop", special<G_USER_DIRECTORY_DESKTOP>, false},
      {"documents", special<G_USER_DIRECTORY_DOCUMENTS>, false},
      {"downloads", special<G_USER_DIRECTORY_DOWNLOAD>, false},
      {"home", g_get_home_dir, false},
      {"music", special<G_USER_DIRECTORY_MUSIC>, false},
      {"pictures", special<G_USER_DIRECTORY_PICTURES>, false},
      {"public", special<G_USER_DIRECTORY_PUBLIC_SHARE>, false},
      {"runtime", g_get_user_runtime_dir, false},
      {"temp", g_get_tmp_dir, false},
      {"templates", special<G_USER_DIRECTORY_TEMPLATES>, false},
      {"videos", special<G_USER_DIRECTORY_VIDEOS>, false},
  }};
  return table;
}

// {directory, path?}: the named folder, with an optional relative path below it.
void resolve_directory(BuiltinCall& c) {
  auto name = required_string(c.call, "directory");
  if (!name) return c.call.reply.err(name.error());
  auto below = optional_string(c.call, "path");
  if (!below) return c.call.reply.err(below.error());
  // The answer must lie inside the folder asked for.
  const std::string inside = path::normalize(*below);
  // The slash in "../" matters: a plain name such as "..notes" also begins with two dots but stays
  // inside.
  if (path::is_absolute(inside) || inside == ".." || inside.starts_with("../")) {
    return c.call.reply.err(invalid(c.call, "path", "expected a relative path inside the folder"));
  }
  const Directory* dir = nullptr;
  for (const Directory& d : directories()) {
    if (d.name == *name) dir = &d;
  }
  if (!dir) return c.call.reply.err(invalid(c.call, "directory", "unknown directory " + *name));
  const char* base = dir->base();
  // GLib gives null for a special folder, such as the desktop, that the user's configuration does
  // not name.
  if (!base || !*base) {
    return c.call.reply.err("the " + *name + " directory is not known on this system");
  }
  // The order builds the path from the outside in. With base "/data" and identifier "my.app",
  // app_log and "a/../b.txt" give "/data/my.app/logs/b.txt".
  std::vector<std::string> parts = {base};
  if (dir->per_application) parts.push_back(c.core.context.info.identifier);
  // Empty for most folders, as is a path the page left out; join() skips empty parts, so neither
  // needs a test.
  parts.emplace_back(dir->below);
  parts.push_back(*below);
  std::string resolved = path::join(parts);
  // normalize() keeps a trailing slash, so "sub/" would answer differently from "sub". The size
  // test leaves the root "/" whole.
  if (resolved.size() > 1 && resolved.ends_with('/')) resolved.pop_back();
  c.call.reply.ok(resolved);
}

// A command is reachable from here only through its row, which pairs the full name with its
// handler.
constexpr Builtin table[] = {
    {"plugin:path|basename", basename}, {"plugin:path|dirname", dirname},
    {"plugin:path|extname", extname},   {"plugin:path|is_absolute", is_absolute},
    {"plugin:path|join", join},         {"plugin:path|normalize", normalize},
    {"plugin:path|resolve", resolve},   {"plugin:path|resolve_directory", resolve_directory},
};

}  // namespace

// The span points at a table with static storage, so it stays valid however long the caller keeps
// it.
std::span<const Builtin> path_builtins() {
  return table;
}

}  // namespace orvak::shell::detail
