#include <set>

#include "orvak/config/acl.hpp"

namespace orvak::config {
namespace {

using Keys = std::set<std::string, std::less<>>;

struct Resolver {
  const ManifestMap& manifests;
  Keys allowed{};
  Keys denied{};
  int depth = 0;

  std::expected<void, std::string> fail(std::string_view what, std::string_view reference) {
    return std::unexpected(std::string(what) + " \"" + std::string(reference) + "\"");
  }

  // A reference is "<manifest key>:<name>", or a bare name of the application's manifest.
  std::expected<void, std::string> follow(std::string_view reference) {
    const std::size_t colon = reference.rfind(':');
    const std::string_view manifest_key =
        colon == std::string_view::npos ? app_manifest_key : reference.substr(0, colon);
    const std::string_view name =
        colon == std::string_view::npos ? reference : reference.substr(colon + 1);
    return follow_in(manifest_key, name, reference);
  }

  std::expected<void, std::string> follow_in(std::string_view manifest_key, std::string_view name,
                                             std::string_view reference) {
    const auto manifest = manifests.find(manifest_key);
    if (manifest == manifests.end()) return fail("no permission manifest for", reference);
    const AppPermissionManifest& m = manifest->second;

    const PermissionSet* set = nullptr;
    if (name == "default" && m.default_set) {
      set = &*m.default_set;
    } else if (const auto it = m.permission_sets.find(name); it != m.permission_sets.end()) {
      set = &it->second;
    }
    if (set) {
      // Sets name sets in turn; a cycle would otherwise never end.
      if (++depth > 16) return fail("permission sets nest too deep at", reference);
      for (const std::string& entry : set->permissions) {
        auto done = entry.find(':') == std::string::npos ? follow_in(manifest_key, entry, entry)
                                                         : follow(entry);
        if (!done) return done;
      }
      --depth;
      return {};
    }

    const auto permission = m.permissions.find(name);
    if (permission == m.permissions.end()) return fail("no permission", reference);
    for (const std::string& command : permission->second.commands_allowed) {
      allowed.insert(command_key(manifest_key, command));
    }
    for (const std::string& command : permission->second.commands_denied) {
      denied.insert(command_key(manifest_key, command));
    }
    return {};
  }
};

std::expected<std::vector<shell::CommandGrant>, std::string> compile_grants(
    const Capability& capability) {
  std::vector<shell::WindowLabelPattern> windows;
  std::vector<shell::WindowLabelPattern> webviews;
  for (const auto& [texts, patterns] :
       {std::pair{&capability.windows, &windows}, std::pair{&capability.webviews, &webviews}}) {
    for (const std::string& text : *texts) {
      auto pattern = shell::WindowLabelPattern::compile(text);
      if (!pattern) return std::unexpected(pattern.error());
      patterns->push_back(std::move(*pattern));
    }
  }
  std::vector<shell::CommandGrant> grants;
  if (capability.local) {
    grants.push_back(
        {.context = shell::LocalContext{}, .window_labels = windows, .webview_labels = webviews});
  }
  for (const std::string& origin : capability.remote_origins) {
    auto pattern = shell::RemoteOriginPattern::compile(origin);
    if (!pattern) return std::unexpected(pattern.error());
    grants.push_back(
        {.context = std::move(*pattern), .window_labels = windows, .webview_labels = webviews});
  }
  return grants;
}

}  // namespace

std::string command_key(std::string_view manifest_key, std::string_view command) {
  constexpr std::string_view builtin_prefix = "core:";
  if (!manifest_key.starts_with(builtin_prefix)) return std::string(command);
  std::string key = "plugin:";
  key += manifest_key.substr(builtin_prefix.size());
  key += '|';
  key += command;
  return key;
}

std::expected<shell::ResolvedCommandTable, std::string> resolve(const ManifestMap& manifests,
                                                                const Capability& capability) {
  Resolver resolver{.manifests = manifests};
  for (const std::string& reference : capability.permissions) {
    if (auto done = resolver.follow(reference); !done) return std::unexpected(done.error());
  }
  auto grants = compile_grants(capability);
  if (!grants) return std::unexpected(grants.error());

  shell::ResolvedCommandTable table;
  for (const std::string& key : resolver.allowed) table.allowed.emplace(key, *grants);
  for (const std::string& key : resolver.denied) table.denied.emplace(key, *grants);
  return table;
}

std::expected<AccessControl, std::string> build_access_control() {
  AccessControl acl{.manifests = build_manifests()};
  auto table = resolve(acl.manifests, app_capability());
  if (!table) return std::unexpected(table.error());
  acl.table = std::move(*table);
  acl.has_app_manifest = acl.manifests.contains(app_manifest_key);
  return acl;
}

}  // namespace orvak::config
