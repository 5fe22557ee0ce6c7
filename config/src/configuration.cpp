#include "orvak/config/configuration.hpp"

#include "orvak/config/identity.hpp"

namespace orvak::config {

AppConfiguration app_configuration() {
  AppConfiguration config;
  config.identity.product_name = std::string(app_identity.product_name);
  config.identity.version = std::string(app_identity.version);
  config.identity.identifier = std::string(app_identity.identifier);
  config.build.frontend_folder = "../dist-stub";
  config.packaging.icon_folder = "panels/dictionary/desktop-icons";
  config.packaging.icons = {"32x32.png", "128x128.png", "128x128@2x.png", "icon.png", "icon.ico"};
  config.packaging.rpm_release = "1";
  config.app.global_script_api = true;
  return config;
}

}  // namespace orvak::config
