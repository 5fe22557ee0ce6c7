// The small subset of URL patterns that origin grants need: a literal scheme, a hostname that
// is literal or has "*" wildcards, an empty port meaning the scheme's default port only, and
// any path, query and fragment. Anything outside that subset fails to compile.
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "orvak/url/url.hpp"

namespace orvak::url {

class UrlPattern {
 public:
  // Compiles e.g. "https://app.orvak.io" or "https://*.orvak.io".
  static std::expected<UrlPattern, std::string> compile(std::string_view pattern);
  bool matches(const Url& url) const;
  const std::string& text() const { return text_; }

 private:
  std::string text_;
  std::string scheme_;
  std::string hostname_;  // normalised, may hold "*"
};

}  // namespace orvak::url
