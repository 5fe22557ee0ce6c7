/*
 * Moves or copies the parts of the generated application context into the form the window shell
 * takes, adding the page API script when the configuration asks for it.
 */
#include "orvak/app/app_context.hpp"

#include "orvak/build_settings.hpp"

namespace orvak::app {

shell::Context to_shell_context(config::AppContext context) {
  shell::Context out;
  // A reference into `context`, which this function owns. It stays valid through the moves below,
  // as they take only the asset files and the access-control table.
  const auto& identity = context.configuration.identity;
  out.info = shell::AppInfo{identity.product_name, identity.version, identity.identifier};
  out.assets = shell::Assets(std::move(context.assets.files));
  const auto& icon = context.default_window_icon;
  // The pixels are copied into a container of the shell's own, so the icon does not depend on
  // `context`, which ends with this call.
  out.default_window_icon = shell::RgbaImage{
      .width = icon.width,
      .height = icon.height,
      .pixels = {icon.pixels.begin(), icon.pixels.end()},
  };
  out.acl = std::move(context.access_control.table);
  if (context.configuration.app.global_script_api) {
    out.global_scripts.emplace_back(shell::page_api_script());
  }
#ifdef ORVAK_HAS_TEST_TRUSTED_CERT
  // Test builds: the hosts of the end-to-end harness, all on the test certificate.
  const std::string maker(settings::maker_domain);
  out.test_certificate_hosts = {std::string(settings::platform_host),
                                std::string(settings::sibling_host),
                                maker,
                                "www." + maker,
                                "evil.example",
                                "localhost",
                                "127.0.0.1"};
#endif
  return out;
}

}  // namespace orvak::app
