#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace orvak::e2e::server {

struct Page {
  std::string content_type;
  std::string body;
};

// Test pages by host: <pages dir>/<host>/<path>, "index.html" for a path ending in "/". Several
// pages folders may be given; the first that has the file wins.
class PageStore {
 public:
  explicit PageStore(std::vector<std::filesystem::path> roots) : roots_(std::move(roots)) {}
  std::optional<Page> find(const std::string& host, const std::string& path) const;

 private:
  std::vector<std::filesystem::path> roots_;
};

}  // namespace orvak::e2e::server
