#include <algorithm>
#include <array>

#include "orvak/config/permissions.hpp"

namespace orvak::config {
namespace {

// The window shell's built-in commands. Those outside the default sets are every command that
// creates, moves, resizes, shows, hides, focuses, closes or restyles a window or webview (pages
// do that through the application's own commands), plus the application's show/hide, theme,
// dock, default icon and data stores, and clearing all browsing data.

// app: 15 commands, 8 in the default set.
constexpr BuiltinCommand app_commands[] = {
    {"bundle_type", true},
    {"default_window_icon", false},
    {"hide", false},
    {"identifier", true},
    {"list_data_stores", false},
    {"name", true},
    {"register_listener", true},
    {"remove_data_store", false},
    {"remove_listener", true},
    {"set_dock_visibility", false},
    {"set_theme", false},
    {"shell_version", true},
    {"show", false},
    {"supports_multiple_windows", true},
    {"version", true},
};

// event: 4 commands, 4 in the default set.
constexpr BuiltinCommand event_commands[] = {
    {"emit", true},
    {"emit_to", true},
    {"listen", true},
    {"unlisten", true},
};

// image: 5 commands, 5 in the default set.
constexpr BuiltinCommand image_commands[] = {
    {"from_bytes", true}, {"from_path", true}, {"new", true}, {"rgba", true}, {"size", true},
};

// menu: 22 commands, 22 in the default set.
constexpr BuiltinCommand menu_commands[] = {
    {"append", true},
    {"create_default", true},
    {"get", true},
    {"insert", true},
    {"is_checked", true},
    {"is_enabled", true},
    {"items", true},
    {"new", true},
    {"popup", true},
    {"prepend", true},
    {"remove", true},
    {"remove_at", true},
    {"set_accelerator", true},
    {"set_as_app_menu", true},
    {"set_as_help_menu_for_nsapp", true},
    {"set_as_window_menu", true},
    {"set_as_windows_menu_for_nsapp", true},
    {"set_checked", true},
    {"set_enabled", true},
    {"set_icon", true},
    {"set_text", true},
    {"text", true},
};

// path: 8 commands, 8 in the default set.
constexpr BuiltinCommand path_commands[] = {
    {"basename", true}, {"dirname", true},   {"extname", true}, {"is_absolute", true},
    {"join", true},     {"normalize", true}, {"resolve", true}, {"resolve_directory", true},
};

// resources: 1 commands, 1 in the default set.
constexpr BuiltinCommand resources_commands[] = {
    {"close", true},
};

// tray: 12 commands, 12 in the default set.
constexpr BuiltinCommand tray_commands[] = {
    {"get_by_id", true},
    {"new", true},
    {"remove_by_id", true},
    {"set_icon", true},
    {"set_icon_as_template", true},
    {"set_icon_with_as_template", true},
    {"set_menu", true},
    {"set_show_menu_on_left_click", true},
    {"set_temp_dir_path", true},
    {"set_title", true},
    {"set_tooltip", true},
    {"set_visible", true},
};

// webview: 18 commands, 4 in the default set.
constexpr BuiltinCommand webview_commands[] = {
    {"clear_all_browsing_data", false},
    {"create_webview", false},
    {"create_webview_window", false},
    {"get_all_webviews", true},
    {"internal_toggle_devtools", true},
    {"print", false},
    {"reparent", false},
    {"set_webview_auto_resize", false},
    {"set_webview_background_color", false},
    {"set_webview_focus", false},
    {"set_webview_position", false},
    {"set_webview_size", false},
    {"set_webview_zoom", false},
    {"webview_close", false},
    {"webview_hide", false},
    {"webview_position", true},
    {"webview_show", false},
    {"webview_size", true},
};

// window: 78 commands, 28 in the default set.
constexpr BuiltinCommand window_commands[] = {
    {"activity_name", true},
    {"available_monitors", true},
    {"center", false},
    {"close", false},
    {"create", false},
    {"current_monitor", true},
    {"cursor_position", true},
    {"destroy", false},
    {"get_all_windows", true},
    {"hide", false},
    {"inner_position", true},
    {"inner_size", true},
    {"internal_toggle_maximize", true},
    {"is_always_on_top", true},
    {"is_closable", true},
    {"is_decorated", true},
    {"is_enabled", true},
    {"is_focused", true},
    {"is_fullscreen", true},
    {"is_maximizable", true},
    {"is_maximized", true},
    {"is_minimizable", true},
    {"is_minimized", true},
    {"is_resizable", true},
    {"is_visible", true},
    {"maximize", false},
    {"minimize", false},
    {"monitor_from_point", true},
    {"outer_position", true},
    {"outer_size", true},
    {"primary_monitor", true},
    {"request_user_attention", false},
    {"scale_factor", true},
    {"scene_identifier", true},
    {"set_always_on_bottom", false},
    {"set_always_on_top", false},
    {"set_background_color", false},
    {"set_badge_count", false},
    {"set_badge_label", false},
    {"set_closable", false},
    {"set_content_protected", false},
    {"set_cursor_grab", false},
    {"set_cursor_icon", false},
    {"set_cursor_position", false},
    {"set_cursor_visible", false},
    {"set_decorations", false},
    {"set_effects", false},
    {"set_enabled", false},
    {"set_focus", false},
    {"set_focusable", false},
    {"set_fullscreen", false},
    {"set_icon", false},
    {"set_ignore_cursor_events", false},
    {"set_max_size", false},
    {"set_maximizable", false},
    {"set_min_size", false},
    {"set_minimizable", false},
    {"set_opacity", false},
    {"set_overlay_icon", false},
    {"set_position", false},
    {"set_progress_bar", false},
    {"set_resizable", false},
    {"set_shadow", false},
    {"set_size", false},
    {"set_size_constraints", false},
    {"set_skip_taskbar", false},
    {"set_theme", false},
    {"set_title", false},
    {"set_title_bar_style", false},
    {"set_visible_on_all_workspaces", false},
    {"show", false},
    {"start_dragging", false},
    {"start_resize_dragging", false},
    {"theme", true},
    {"title", true},
    {"toggle_maximize", false},
    {"unmaximize", false},
    {"unminimize", false},
};

constexpr std::array<BuiltinGroup, 9> groups = {{
    {"app", app_commands},
    {"event", event_commands},
    {"image", image_commands},
    {"menu", menu_commands},
    {"path", path_commands},
    {"resources", resources_commands},
    {"tray", tray_commands},
    {"webview", webview_commands},
    {"window", window_commands},
}};

constexpr bool in_byte_order(std::span<const BuiltinCommand> commands) {
  return std::ranges::is_sorted(commands, std::less<>{}, &BuiltinCommand::name);
}
static_assert(std::ranges::all_of(groups,
                                  [](const BuiltinGroup& g) { return in_byte_order(g.commands); }));

// The order in which "core"'s default set names the group default sets.
constexpr std::array<std::string_view, 9> core_default_order = {
    "path", "event", "window", "webview", "app", "image", "resources", "menu", "tray",
};

std::string manifest_key(std::string_view group) {
  return "core:" + std::string(group);
}

AppPermissionManifest build_group_manifest(const BuiltinGroup& group) {
  AppPermissionManifest manifest;
  PermissionSet defaults{.identifier = "default"};
  for (const BuiltinCommand& command : group.commands) {
    if (command.in_default_set) defaults.permissions.push_back(allow_identifier(command.name));
  }
  manifest.default_set = std::move(defaults);
  for (const BuiltinCommand& command : group.commands) {
    AppPermission allow{.identifier = allow_identifier(command.name),
                        .commands_allowed = {std::string(command.name)}};
    AppPermission deny{.identifier = deny_identifier(command.name),
                       .commands_denied = {std::string(command.name)}};
    manifest.permissions.emplace(allow.identifier, std::move(allow));
    manifest.permissions.emplace(deny.identifier, std::move(deny));
  }
  return manifest;
}

AppPermissionManifest build_core_manifest() {
  PermissionSet defaults{.identifier = "default"};
  for (const std::string_view group : core_default_order) {
    defaults.permissions.push_back(manifest_key(group) + ":default");
  }
  AppPermissionManifest manifest;
  manifest.default_set = std::move(defaults);
  return manifest;
}

}  // namespace

std::span<const BuiltinGroup> builtin_groups() {
  return groups;
}

ManifestMap build_manifests() {
  ManifestMap manifests;
  manifests.emplace(app_manifest_key, build_app_manifest());
  manifests.emplace("core", build_core_manifest());
  for (const BuiltinGroup& group : groups) {
    manifests.emplace(manifest_key(group.name), build_group_manifest(group));
  }
  return manifests;
}

}  // namespace orvak::config
