// The permission manifests that the table is resolved from; they stay in the context.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "acl_fixture.hpp"

namespace orvak::config {
namespace {

using testing_support::app_acl;

// Keys are collected in the map's own order and not sorted, because that order is under test. The
// underscore (0x5F) is below the letter c (0x63), so the application's manifest comes first, and
// "core" precedes the longer keys that begin with it.
TEST(Manifests, KeysInByteOrder) {
  std::vector<std::string> keys;
  for (const auto& [key, manifest] : app_acl().manifests) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{
                      "__app-acl__", "core", "core:app", "core:event", "core:image", "core:menu",
                      "core:path", "core:resources", "core:tray", "core:webview", "core:window"}));
  EXPECT_TRUE(app_acl().has_app_manifest);
}

// Twenty commands with one allow and one deny permission each give 40 entries. Ordered keys put
// the allow half ahead of the deny half, which is why the first, the last and both halves can be
// checked by position.
TEST(Manifests, AppManifestHasTwoPermissionsPerCommandAndNoSets) {
  const AppPermissionManifest& app = app_acl().manifests.at("__app-acl__");
  // Has to stop the test on failure: the loops below step an iterator 40 times without comparing
  // it with end().
  ASSERT_EQ(app.permissions.size(), 40u);
  EXPECT_EQ(app.permissions.begin()->first, "allow-orvak-app-ready");
  EXPECT_EQ(app.permissions.rbegin()->first, "deny-tts-stop");
  EXPECT_FALSE(app.default_set.has_value());
  EXPECT_TRUE(app.permission_sets.empty());
  EXPECT_FALSE(app.global_scope_schema.has_value());
  // The first 20 are the allow permissions, the last 20 the deny permissions.
  auto it = app.permissions.begin();
  for (int i = 0; i < 20; ++i, ++it) EXPECT_TRUE(it->first.starts_with("allow-")) << it->first;
  for (int i = 0; i < 20; ++i, ++it) EXPECT_TRUE(it->first.starts_with("deny-")) << it->first;

  // Identifiers have dashes where command names have underscores. A permission fills one of its
  // two command lists and leaves the other empty.
  const AppPermission& here = app.permissions.at("allow-orvak-signin-forget-here");
  EXPECT_EQ(here.commands_allowed, std::vector<std::string>{"orvak_signin_forget_here"});
  EXPECT_TRUE(here.commands_denied.empty());
  const AppPermission& speak = app.permissions.at("deny-tts-speak");
  EXPECT_TRUE(speak.commands_allowed.empty());
  EXPECT_EQ(speak.commands_denied, std::vector<std::string>{"tts_speak"});
}

TEST(Manifests, BuiltinCountsAndDefaultSets) {
  // A group with n commands must hold 2n permissions, of which in_default_set are switched on by
  // the default set. For core:window, 78 commands give 156 permissions and 28 default entries.
  struct Expected {
    const char* key;
    std::size_t commands;
    std::size_t in_default_set;
  };
  const Expected expected[] = {
      {"core:app", 15, 8},   {"core:event", 4, 4},    {"core:image", 5, 5},
      {"core:menu", 22, 22}, {"core:path", 8, 8},     {"core:resources", 1, 1},
      {"core:tray", 12, 12}, {"core:webview", 18, 4}, {"core:window", 78, 28},
  };
  std::size_t commands = 0, permissions = 0, in_default = 0;
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.key);
    const AppPermissionManifest& m = app_acl().manifests.at(e.key);
    EXPECT_EQ(m.permissions.size(), 2 * e.commands);
    // The default set is dereferenced from here on, so its absence must end the test.
    ASSERT_TRUE(m.default_set.has_value());
    EXPECT_EQ(m.default_set->identifier, "default");
    EXPECT_EQ(m.default_set->description, "");
    EXPECT_EQ(m.default_set->permissions.size(), e.in_default_set);
    EXPECT_TRUE(m.permission_sets.empty());
    // Entries of a group's default set are bare identifiers. They must exist in the same manifest,
    // and a deny permission may not be among them.
    for (const std::string& id : m.default_set->permissions) {
      EXPECT_TRUE(id.starts_with("allow-")) << id;
      EXPECT_TRUE(m.permissions.contains(id)) << id;
    }
    for (const auto& [id, permission] : m.permissions) {
      EXPECT_EQ(id, permission.identifier);
      // A sum of one means the permission concerns a single command, which it either allows or
      // denies, not both.
      EXPECT_EQ(permission.commands_allowed.size() + permission.commands_denied.size(), 1u) << id;
      // The five fields are joined with "or", so a single one being set is enough to fail.
      EXPECT_FALSE(permission.description || permission.scope_allowed || permission.scope_denied ||
                   permission.platforms || permission.version)
          << id;
    }
    commands += e.commands;
    permissions += m.permissions.size();
    in_default += m.default_set->permissions.size();
  }
  // The totals tie the rows together: 326 is twice 163, and 92 is the sum of the last column. A
  // row changed without its totals fails here.
  EXPECT_EQ(commands, 163u);
  EXPECT_EQ(permissions, 326u);
  EXPECT_EQ(in_default, 92u);

  // A refused built-in still has its permission pair; only the default set leaves it out.
  const AppPermissionManifest& window = app_acl().manifests.at("core:window");
  EXPECT_TRUE(window.permissions.contains("allow-set-size"));
  EXPECT_TRUE(window.permissions.contains("deny-set-size"));
  const auto& defaults = window.default_set->permissions;
  EXPECT_EQ(std::find(defaults.begin(), defaults.end(), "allow-set-size"), defaults.end());
}

// The core manifest grants nothing by itself; its default set points to the default sets of the
// groups by qualified name. Vectors are compared, so the order of the references counts, and it
// differs from the byte order of the manifest keys.
TEST(Manifests, CoreNamesTheNineGroupDefaultSets) {
  const AppPermissionManifest& core = app_acl().manifests.at("core");
  EXPECT_TRUE(core.permissions.empty());
  ASSERT_TRUE(core.default_set.has_value());
  EXPECT_EQ(core.default_set->identifier, "default");
  EXPECT_EQ(core.default_set->permissions,
            (std::vector<std::string>{
                "core:path:default", "core:event:default", "core:window:default",
                "core:webview:default", "core:app:default", "core:image:default",
                "core:resources:default", "core:menu:default", "core:tray:default"}));
}

}  // namespace
}  // namespace orvak::config
