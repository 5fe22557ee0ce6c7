/*
 * Compiles a grant's origin pattern ahead of any check; on failure the error quotes the pattern
 * text before the reason, so the offending entry can be found.
 */
#include "orvak/shell/acl.hpp"

namespace orvak::shell {

std::expected<RemoteOriginPattern, std::string> RemoteOriginPattern::compile(
    std::string_view text) {
  auto compiled = url::UrlPattern::compile(text);
  if (!compiled) {
    return std::unexpected("origin pattern \"" + std::string(text) + "\": " + compiled.error());
  }
  return RemoteOriginPattern{std::string(text),
                             std::make_shared<const url::UrlPattern>(std::move(*compiled))};
}

}  // namespace orvak::shell
