#include "orvak/build_settings.hpp"
#include "orvak/config/acl.hpp"

namespace orvak::config {

Capability app_capability() {
  Capability capability{
      .windows = {"main", "orvak-trevan-*", "private-*"},
      .local = true,
      .remote_origins =
          {
              "https://" + std::string(settings::platform_host),
              "https://" + std::string(settings::sibling_host),
              "https://*." + std::string(settings::maker_domain),
          },
  };
  for (const std::string_view command : app_commands()) {
    capability.permissions.push_back(allow_identifier(command));
  }
  capability.permissions.emplace_back("core:default");
  return capability;
}

}  // namespace orvak::config
