/*
 * Maps a host and path to a status, content type and body, without copying the asset bytes. An
 * answer starts as a 404 and becomes a 200 only when the host matches and the assets have the
 * path.
 */
#include "assets_http.hpp"

#include <array>
#include <utility>

#include "ipc_names.hpp"

namespace orvak::shell::detail {

std::string_view content_type_for(std::string_view path) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 12> types{{
      {".html", "text/html"},
      {".htm", "text/html"},
      {".js", "text/javascript"},
      {".mjs", "text/javascript"},
      {".css", "text/css"},
      {".json", "application/json"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".ico", "image/x-icon"},
      {".wasm", "application/wasm"},
      {".txt", "text/plain"},
      {".woff2", "font/woff2"},
  }};
  // The match is case-sensitive: "/app.js" gives text/javascript, "/APP.JS" the fallback.
  for (const auto& [ext, type] : types)
    if (path.ends_with(ext)) return type;
  return "application/octet-stream";
}

AssetResponse asset_response(const Assets& assets, std::string_view host, std::string_view path) {
  AssetResponse r;
  r.body = "not found";
  if (host != asset_host) return r;
  auto bytes = assets.get(path);
  if (!bytes) return r;
  r.status = 200;
  r.content_type = content_type_for(path);
  r.body = *bytes;
  return r;
}

}  // namespace orvak::shell::detail
