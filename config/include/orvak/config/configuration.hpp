// The application's build configuration. The program's own code reads little of it; it is
// kept whole so the window shell and the packaging see one record.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace orvak::config {

struct IdentityConfig {
  std::optional<std::string> schema;
  std::string product_name;
  std::optional<std::string> main_binary_name;
  std::string version;
  std::string identifier;
};

struct ApplicationConfig {
  // No window is declared: the main window is created in code by the setup hook.
  std::vector<std::string> windows;
  bool tray_icon = false;
  // Pages of every window get the window shell's page-side API object.
  bool global_script_api = false;
  bool macos_private_api = false;
  bool gtk_application_id = false;
};

enum class Pattern { plain };

struct SecurityConfig {
  std::optional<std::string> content_security_policy;
  std::optional<std::string> development_content_security_policy;
  std::optional<std::string> extra_response_headers;
  std::vector<std::string> capabilities;
  bool keep_asset_policy_unmodified = false;
  bool asset_protocol = false;
  std::vector<std::string> asset_protocol_paths;
  Pattern pattern = Pattern::plain;
  bool freeze_prototype = false;
};

struct BuildConfig {
  std::string frontend_folder;
  std::optional<std::string> development_url;
  std::vector<std::string> before_commands;
};

struct PackagingConfig {
  std::vector<std::string> icons;  // relative to the icon folder, in order
  std::string icon_folder;
  std::string rpm_release;
};

struct AppConfiguration {
  IdentityConfig identity;
  ApplicationConfig app;
  SecurityConfig security;
  BuildConfig build;
  std::vector<std::string> plugins;
  PackagingConfig packaging;
};

AppConfiguration app_configuration();

}  // namespace orvak::config
