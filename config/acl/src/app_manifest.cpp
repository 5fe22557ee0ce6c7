#include <algorithm>
#include <array>

#include "orvak/config/permissions.hpp"

namespace orvak::config {
namespace {

// The commands the application declares to pages, in byte order. The three "tolo_" commands
// are declared and permitted like the others but have no handler.
constexpr std::array<std::string_view, 20> commands = {
    "orvak_app_ready",
    "orvak_gate_open",
    "orvak_gate_show",
    "orvak_open_app_window",
    "orvak_open_window",
    "orvak_signin_forget",
    "orvak_signin_forget_here",
    "orvak_signin_mint",
    "orvak_signin_share",
    "orvak_signin_state",
    "orvak_update_begin",
    "orvak_update_chunk",
    "orvak_update_install",
    "orvak_window_ctl",
    "tolo_devtools",
    "tolo_private_window",
    "tolo_set_options",
    "tts_available",
    "tts_speak",
    "tts_stop",
};
static_assert(std::ranges::is_sorted(commands));

std::string identifier(std::string_view prefix, std::string_view command) {
  std::string id(prefix);
  for (const char c : command) id += c == '_' ? '-' : c;
  return id;
}

}  // namespace

std::string allow_identifier(std::string_view command) {
  return identifier("allow-", command);
}
std::string deny_identifier(std::string_view command) {
  return identifier("deny-", command);
}

std::span<const std::string_view> app_commands() {
  return commands;
}

AppPermissionManifest build_app_manifest() {
  AppPermissionManifest manifest;
  for (const std::string_view command : commands) {
    AppPermission allow{.identifier = allow_identifier(command),
                        .commands_allowed = {std::string(command)}};
    manifest.permissions.emplace(allow.identifier, std::move(allow));
  }
  for (const std::string_view command : commands) {
    AppPermission deny{.identifier = deny_identifier(command),
                       .commands_denied = {std::string(command)}};
    manifest.permissions.emplace(deny.identifier, std::move(deny));
  }
  return manifest;
}

}  // namespace orvak::config
