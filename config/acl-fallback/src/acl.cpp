#include "orvak/config/acl.hpp"

#include <array>
#include <string_view>

#include "orvak/build_settings.hpp"

namespace orvak::config {

namespace {

constexpr std::array<std::string_view, 20> app_commands{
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

std::expected<std::vector<shell::WindowLabelPattern>, std::string> window_labels() {
  std::vector<shell::WindowLabelPattern> labels;
  for (const std::string_view glob : {"main", "orvak-trevan-*", "private-*"}) {
    auto pattern = shell::WindowLabelPattern::compile(glob);
    if (!pattern) return std::unexpected(pattern.error());
    labels.push_back(std::move(*pattern));
  }
  return labels;
}

}  // namespace

std::expected<AccessControl, std::string> build_access_control() {
  const std::string sibling = "https://" + std::string(settings::sibling_host);
  const std::string maker = "https://*." + std::string(settings::maker_domain);
  AccessControl access;
  for (const auto command : app_commands) {
    std::vector<shell::CommandGrant> grants;
    auto labels = window_labels();
    if (!labels) return std::unexpected(labels.error());
    grants.push_back(shell::CommandGrant{.context = shell::LocalContext{},
                                         .window_labels = *labels,
                                         .webview_labels = {},
                                         .scope = std::nullopt});
    for (const std::string_view origin : {std::string_view(settings::platform_origin),
                                          std::string_view(sibling), std::string_view(maker)}) {
      auto pattern = shell::RemoteOriginPattern::compile(origin);
      if (!pattern) return std::unexpected(pattern.error());
      grants.push_back(shell::CommandGrant{.context = std::move(*pattern),
                                           .window_labels = *labels,
                                           .webview_labels = {},
                                           .scope = std::nullopt});
    }
    access.table.allowed.emplace(std::string(command), std::move(grants));
  }
  access.has_app_manifest = true;
  return access;
}

}  // namespace orvak::config
