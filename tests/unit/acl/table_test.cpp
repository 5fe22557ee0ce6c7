// The resolved table: which keys it holds and the grants of each.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "acl_fixture.hpp"
#include "orvak/build_settings.hpp"

namespace orvak::config {
namespace {

using testing_support::app_acl;

// Builds the list already in byte order, because it is compared with the map's own order and not
// sorted first. The order holds as long as the names starting with orvak, plugin, tolo and tts
// follow each other in that sequence and both the groups and the names inside them stay sorted. A
// new key must go in its sorted place.
std::vector<std::string> expected_keys() {
  std::vector<std::string> keys = {
      "orvak_app_ready",          "orvak_gate_open",    "orvak_gate_show",
      "orvak_open_app_window",    "orvak_open_window",  "orvak_signin_forget",
      "orvak_signin_forget_here", "orvak_signin_mint",  "orvak_signin_share",
      "orvak_signin_state",       "orvak_update_begin", "orvak_update_chunk",
      "orvak_update_install",     "orvak_window_ctl"};
  // These are command names, with underscores, not the dashed permission identifiers. Each group
  // lists as many names as its default set has entries in the manifest test, for example 4 of the
  // 18 webview commands.
  const std::vector<std::pair<std::string, std::vector<std::string>>> builtins = {
      {"app",
       {"bundle_type", "identifier", "name", "register_listener", "remove_listener",
        "shell_version", "supports_multiple_windows", "version"}},
      {"event", {"emit", "emit_to", "listen", "unlisten"}},
      {"image", {"from_bytes", "from_path", "new", "rgba", "size"}},
      {"menu",
       {"append",
        "create_default",
        "get",
        "insert",
        "is_checked",
        "is_enabled",
        "items",
        "new",
        "popup",
        "prepend",
        "remove",
        "remove_at",
        "set_accelerator",
        "set_as_app_menu",
        "set_as_help_menu_for_nsapp",
        "set_as_window_menu",
        "set_as_windows_menu_for_nsapp",
        "set_checked",
        "set_enabled",
        "set_icon",
        "set_text",
        "text"}},
      {"path",
       {"basename", "dirname", "extname", "is_absolute", "join", "normalize", "resolve",
        "resolve_directory"}},
      {"resources", {"close"}},
      {"tray",
       {"get_by_id", "new", "remove_by_id", "set_icon", "set_icon_as_template",
        "set_icon_with_as_template", "set_menu", "set_show_menu_on_left_click", "set_temp_dir_path",
        "set_title", "set_tooltip", "set_visible"}},
      {"webview",
       {"get_all_webviews", "internal_toggle_devtools", "webview_position", "webview_size"}},
      {"window",
       {"activity_name",      "available_monitors", "current_monitor", "cursor_position",
        "get_all_windows",    "inner_position",     "inner_size",      "internal_toggle_maximize",
        "is_always_on_top",   "is_closable",        "is_decorated",    "is_enabled",
        "is_focused",         "is_fullscreen",      "is_maximizable",  "is_maximized",
        "is_minimizable",     "is_minimized",       "is_resizable",    "is_visible",
        "monitor_from_point", "outer_position",     "outer_size",      "primary_monitor",
        "scale_factor",       "scene_identifier",   "theme",           "title"}},
  };
  for (const auto& [group, names] : builtins) {
    // The key of a built-in joins group and name, as in "plugin:window|title"; the application's
    // own commands go by their bare names.
    for (const std::string& name : names) keys.push_back("plugin:" + group + "|" + name);
  }
  for (const char* key : {"tolo_devtools", "tolo_private_window", "tolo_set_options",
                          "tts_available", "tts_speak", "tts_stop"}) {
    keys.emplace_back(key);
  }
  return keys;
}

// Comparing whole vectors catches a missing key, an extra key and a wrong order alike. The 112
// keys are 14 orvak commands, 92 built-ins and 6 tolo and tts commands.
TEST(Table, HoldsExactlyTheGrantedKeysInByteOrder) {
  const auto& table = app_acl().table;
  std::vector<std::string> keys;
  for (const auto& [key, grants] : table.allowed) keys.push_back(key);
  const std::vector<std::string> expected = expected_keys();
  ASSERT_EQ(expected.size(), 112u);
  // Checks the hand-written list itself, so that a misplaced entry there is not mistaken for a
  // fault in the table.
  EXPECT_TRUE(std::is_sorted(expected.begin(), expected.end()));
  EXPECT_EQ(keys, expected);
  EXPECT_TRUE(table.denied.empty());
}

// Every key has one local grant followed by three remote ones. Grant i, from 1 to 3, is therefore
// compared with origins[i - 1], and the order of the array must follow the order of the grants.
TEST(Table, EveryKeyHasTheFourGrantsInOrder) {
  // Hosts come from the build settings, so the test follows a change there. Only the third origin
  // has a wildcard, in place of the subdomain.
  const std::string origins[] = {
      "https://" + std::string(settings::platform_host),
      "https://" + std::string(settings::sibling_host),
      "https://*." + std::string(settings::maker_domain),
  };
  const auto& table = app_acl().table;
  // Stays null during the first pass and then points to the first key's grants, which serve as the
  // reference for the later keys. The table is only read here, so the pointer stays valid.
  const shell::CommandGrant* first = nullptr;
  for (const auto& [key, grants] : table.allowed) {
    SCOPED_TRACE(key);
    // Grants 0 to 3 are indexed directly below, so another count must stop the test.
    ASSERT_EQ(grants.size(), 4u);
    EXPECT_TRUE(std::holds_alternative<shell::LocalContext>(grants[0].context));
    for (std::size_t i = 1; i < 4; ++i) {
      const auto* remote = std::get_if<shell::RemoteOriginPattern>(&grants[i].context);
      // get_if gives null for a local grant. The message counts from one, so index 1 is reported
      // as grant 2.
      ASSERT_NE(remote, nullptr) << "grant " << i + 1;
      EXPECT_EQ(remote->text, origins[i - 1]);
      ASSERT_NE(remote->compiled, nullptr);
      // Compiled once at start: every key shares the grant's compiled origin.
      if (first) {
        // Compares the pointers and not what they point to: the same origin compiled a second time
        // would fail here.
        EXPECT_EQ(remote->compiled,
                  std::get<shell::RemoteOriginPattern>(first[i].context).compiled);
      }
    }
    for (const shell::CommandGrant& grant : grants) {
      // Local and remote grants carry the same three window patterns. With no webview patterns, a
      // caller is admitted by its window label alone.
      ASSERT_EQ(grant.window_labels.size(), 3u);
      EXPECT_EQ(grant.window_labels[0].text(), "main");
      EXPECT_EQ(grant.window_labels[1].text(), "orvak-trevan-*");
      EXPECT_EQ(grant.window_labels[2].text(), "private-*");
      EXPECT_TRUE(grant.webview_labels.empty());
      EXPECT_FALSE(grant.scope.has_value());
    }
    if (!first) first = grants.data();
  }
}

// Each case starts from a fresh capability and adds one bad entry, so the failure can have no
// other cause. The references cover an unknown bare permission, an unknown permission of a known
// group, an unknown group, and an unknown set. One bad reference fails the whole resolution
// instead of being skipped, and the error has to name it.
TEST(Table, ResolutionFailsOnAMissingReferenceOrABadOrigin) {
  const ManifestMap manifests = build_manifests();
  for (const char* reference : {"allow-no-such-command", "core:window:allow-no-such-command",
                                "core:nowhere:default", "core:window:no-such-set"}) {
    Capability capability = app_capability();
    capability.permissions.emplace_back(reference);
    auto table = resolve(manifests, capability);
    ASSERT_FALSE(table) << reference;
    EXPECT_NE(table.error().find(reference), std::string::npos) << table.error();
  }
  // The permissions are left as they are, so only the added origin can cause this failure.
  Capability bad_origin = app_capability();
  bad_origin.remote_origins.emplace_back("not an origin");
  EXPECT_FALSE(resolve(manifests, bad_origin));
}

}  // namespace
}  // namespace orvak::config
