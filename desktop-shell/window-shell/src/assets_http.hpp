// What the asset scheme answers for one address. Pure logic.
#pragma once

#include <string>
#include <string_view>

#include "orvak/shell/context.hpp"

namespace orvak::shell::detail {

struct AssetResponse {
  int status = 404;
  std::string_view content_type = "text/plain";
  std::string_view body;  // points into the assets (or a fixed text)
};

// `path` is the request's path ("/index.html"), `host` its host.
AssetResponse asset_response(const Assets& assets, std::string_view host, std::string_view path);

// The content type for a file name, by its extension.
std::string_view content_type_for(std::string_view path);

}  // namespace orvak::shell::detail
