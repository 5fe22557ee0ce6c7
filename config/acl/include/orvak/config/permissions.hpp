// Permission manifests: the application's own ("__app-acl__") and the window shell's built-in
// ones, kept in the application context beside the table resolved from them.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvak::config {

// One permission names commands it allows or denies. Every permission here names exactly one
// command, carries no description, scope, platform restriction or version, and so holds on
// every platform.
struct AppPermission {
  std::string identifier{};
  std::vector<std::string> commands_allowed{};
  std::vector<std::string> commands_denied{};
  std::optional<std::string> description{};
  std::optional<std::string> scope_allowed{};  // JSON text
  std::optional<std::string> scope_denied{};   // JSON text
  std::optional<std::vector<std::string>> platforms{};
  std::optional<std::uint64_t> version{};
};

// A named list of permissions. Its entries are identifiers of the same manifest, or references
// "<manifest key>:<set>" to sets of other manifests ("core:window:default").
struct PermissionSet {
  std::string identifier{};
  std::string description{};
  std::vector<std::string> permissions{};
};

struct AppPermissionManifest {
  std::optional<PermissionSet> default_set{};
  std::map<std::string, AppPermission, std::less<>> permissions{};
  std::map<std::string, PermissionSet, std::less<>> permission_sets{};
  std::optional<std::string> global_scope_schema{};
};

// Manifests by key, ordered by the key's bytes.
using ManifestMap = std::map<std::string, AppPermissionManifest, std::less<>>;

inline constexpr std::string_view app_manifest_key = "__app-acl__";

// "allow-" / "deny-" followed by the command name with every "_" made "-".
std::string allow_identifier(std::string_view command);
std::string deny_identifier(std::string_view command);

// The application's manifest: an allow and a deny permission for each of its 20 commands, no
// default set. Nothing in it is granted unless a capability names an allow permission.
AppPermissionManifest build_app_manifest();

// The application's 20 command names, in byte order.
std::span<const std::string_view> app_commands();

// The window shell's built-in commands by group. The manifest of group G is "core:G"; its
// default set holds the allow permission of each command marked for it. "core" has no
// permissions of its own; its default set names the nine group default sets.
struct BuiltinCommand {
  std::string_view name;
  bool in_default_set;
};
struct BuiltinGroup {
  std::string_view name;                     // "app", "event", ...
  std::span<const BuiltinCommand> commands;  // in byte order of the name
};
std::span<const BuiltinGroup> builtin_groups();  // in byte order of the group name

// Inserts "__app-acl__" and then the ten built-in manifests, in that order.
ManifestMap build_manifests();

}  // namespace orvak::config
