#include "pages.hpp"

#include <fstream>
#include <sstream>
#include <string_view>
#include <utility>

namespace orvak::e2e::server {
namespace {

constexpr std::pair<std::string_view, std::string_view> kTypes[] = {
    {".html", "text/html; charset=utf-8"},
    {".js", "text/javascript; charset=utf-8"},
    {".mjs", "text/javascript; charset=utf-8"},
    {".css", "text/css; charset=utf-8"},
    {".json", "application/json"},
    {".txt", "text/plain; charset=utf-8"},
    {".svg", "image/svg+xml"},
    {".png", "image/png"},
    {".ico", "image/x-icon"},
    {".wasm", "application/wasm"},
};

std::string type_of(const std::filesystem::path& file) {
  for (const auto& [ext, type] : kTypes) {
    if (file.extension() == ext) return std::string(type);
  }
  return "application/octet-stream";
}

}  // namespace

std::optional<Page> PageStore::find(const std::string& host, const std::string& path) const {
  if (host.empty() || host.find('/') != std::string::npos || host.starts_with("."))
    return std::nullopt;
  std::filesystem::path relative = std::filesystem::path(path).relative_path().lexically_normal();
  // A path that climbs out of the host's folder is no page of it.
  if (!relative.empty() && *relative.begin() == "..") return std::nullopt;
  if (path.ends_with("/")) relative /= "index.html";
  for (const auto& root : roots_) {
    auto file = root / host / relative;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) continue;
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return Page{type_of(file), bytes.str()};
  }
  return std::nullopt;
}

}  // namespace orvak::e2e::server
