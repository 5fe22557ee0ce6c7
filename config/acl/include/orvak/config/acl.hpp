// The application's one capability and its resolution into the window shell's access-control
// table, built while the application context is built.
#pragma once

#include <expected>
#include <string>
#include <vector>

#include "orvak/config/permissions.hpp"
#include "orvak/shell/acl.hpp"

namespace orvak::config {

// Which windows, for which callers, get which permissions.
struct Capability {
  std::vector<std::string> windows{};         // window label patterns
  std::vector<std::string> webviews{};        // webview label patterns
  bool local = false;                         // pages the application serves itself
  std::vector<std::string> remote_origins{};  // origin patterns, scheme and host only
  // Permission or set references: an identifier of "__app-acl__" as it stands ("allow-tts-speak")
  // or "<manifest key>:<name>" ("core:default").
  std::vector<std::string> permissions{};
};

// The application's capability: windows "main", "orvak-trevan-*" and "private-*"; the local
// context and the https origins of the platform host, the sibling host and any subdomain of the
// maker's domain (from the build settings); the 20 allow permissions and "core:default".
Capability app_capability();

// The table key of a command of a manifest: the name itself for "__app-acl__", and
// "plugin:<group>|<name>" for the manifest "core:<group>".
std::string command_key(std::string_view manifest_key, std::string_view command);

// Follows the capability's permissions through the manifests and gives every command it
// allows one grant per caller context (local first, then the origins in order), each with the
// capability's label patterns. Patterns are compiled once and shared by every key. Fails on a
// reference to a missing manifest, set or permission, or on a pattern that does not compile.
std::expected<shell::ResolvedCommandTable, std::string> resolve(const ManifestMap& manifests,
                                                                const Capability& capability);

// The access-control authority of the application context.
struct AccessControl {
  ManifestMap manifests{};
  shell::ResolvedCommandTable table{};
  // Set because the manifests hold "__app-acl__": the application's own commands are checked
  // for every caller, local pages included.
  bool has_app_manifest = false;
};

// Builds the manifests, then the table from app_capability(). Called once, on the context
// thread; fails only if a pattern does not compile, which the fixed data never causes.
std::expected<AccessControl, std::string> build_access_control();

}  // namespace orvak::config
