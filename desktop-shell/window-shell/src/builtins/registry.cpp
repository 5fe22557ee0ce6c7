/*
 * Maps command keys to the built-in functions and reads checked arguments for them. The first
 * lookup flattens the groups' tables into one sorted map, which later lookups share and do not
 * change. The argument readers go through one helper for payload, object and key, then test the
 * value's type themselves.
 */
#include <map>
#include <vector>

#include "builtins/builtin.hpp"

namespace orvak::shell::detail {

namespace {

// Every group's table; add a group by adding its function here.
const std::vector<std::span<const Builtin>>& groups() {
  static const std::vector<std::span<const Builtin>> all = {
      app_builtins(),  event_builtins(),   image_builtins(),
      menu_builtins(), path_builtins(),    resources_builtins(),
      tray_builtins(), webview_builtins(), window_builtins(),
  };
  return all;
}

// Built on the first call, once even with several threads, as a function-local static. Keys and
// values point into the groups' tables, so those must live as long as the process.
const std::map<std::string_view, const Builtin*>& registry() {
  static const auto map = [] {
    std::map<std::string_view, const Builtin*> m;
    // emplace keeps the first entry for a key, so of two equal keys the group listed earlier wins.
    for (auto group : groups())
      for (const auto& b : group) m.emplace(b.key, &b);
    return m;
  }();
  return map;
}

std::string invalid(const Call& call, std::string_view key, std::string_view why) {
  return "invalid args `" + std::string(key) + "` for command `" + call.name +
         "`: " + std::string(why);
}

// The result points into call.args and is good only while the call lives unchanged. A key whose
// value is null is found here and refused later by the type check.
const nlohmann::json* argument(const Call& call, std::string_view key, std::string& error) {
  const auto* json = std::get_if<nlohmann::json>(&call.args);
  if (!json) {
    error = invalid(call, key,
                    "command " + call.name + " expected a value for key " + std::string(key) +
                        " but the IPC call used a bytes payload");
    return nullptr;
  }
  if (!json->is_object()) {
    error = invalid(call, key, "the arguments are not an object");
    return nullptr;
  }
  auto it = json->find(key);
  if (it == json->end()) {
    error =
        invalid(call, key, "command " + call.name + " missing required key " + std::string(key));
    return nullptr;
  }
  return &*it;
}

}  // namespace

const Builtin* find_builtin(std::string_view key) {
  const auto& r = registry();
  auto it = r.find(key);
  return it == r.end() ? nullptr : it->second;
}

std::string not_provided_error(std::string_view key) {
  return "Command " + std::string(key) + " is allowed, but this window shell does not provide it";
}

std::expected<std::string, std::string> required_string(const Call& call, std::string_view key) {
  std::string error;
  const auto* v = argument(call, key, error);
  if (!v) return std::unexpected(error);
  if (!v->is_string())
    return std::unexpected(
        invalid(call, key, std::string("expected a string, found ") + v->type_name()));
  return v->get<std::string>();
}

std::expected<std::int64_t, std::string> required_integer(const Call& call, std::string_view key) {
  std::string error;
  const auto* v = argument(call, key, error);
  if (!v) return std::unexpected(error);
  // Goes by the stored type: 3 passes, while 3.0 is a float and is refused.
  if (!v->is_number_integer())
    return std::unexpected(
        invalid(call, key, std::string("expected an integer, found ") + v->type_name()));
  return v->get<std::int64_t>();
}

}  // namespace orvak::shell::detail
