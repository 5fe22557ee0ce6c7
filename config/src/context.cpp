#include "orvak/config/context.hpp"

namespace orvak::config {

std::expected<AppContext, std::string> generate_app_context(EmbeddedAssets assets) {
  AppContext context;
  context.configuration = app_configuration();
  context.assets = std::move(assets);
  context.default_window_icon = default_window_icon();

  auto version = parse_semantic_version(app_identity.version);
  if (!version) return std::unexpected(version.error());
  context.package_info = PackageInfo{
      .name = std::string(app_identity.product_name),
      .version = std::move(*version),
      .authors = std::string(app_identity.authors),
      .description = std::string(app_identity.description),
      .package_name = std::string(app_identity.package_name),
  };

  auto access = build_access_control();
  if (!access) return std::unexpected(access.error());
  context.access_control = std::move(*access);
  context.pattern = Pattern::plain;
  return context;
}

}  // namespace orvak::config
