// The origin of a URL, serialized: a tuple origin for the web's network schemes, an opaque
// origin ("null") for everything else; a blob URL takes the origin of the URL in its path.
#include <array>
#include <string>

#include "orvak/url/url.hpp"

namespace orvak::url {
namespace {

constexpr std::array<std::string_view, 5> tuple_origin_schemes = {"ftp", "http", "https", "ws",
                                                                  "wss"};

bool has_tuple_origin(std::string_view scheme) {
  for (const auto s : tuple_origin_schemes) {
    if (s == scheme) return true;
  }
  return false;
}

}  // namespace

std::string Url::origin() const {
  const auto s = scheme();
  if (s == "blob") {
    // "If pathURL's scheme is "http" or "https", return pathURL's origin."
    const auto inner = parse(path());
    if (inner && (inner->scheme() == "http" || inner->scheme() == "https")) {
      return inner->origin();
    }
    return "null";
  }
  if (!has_tuple_origin(s)) return "null";
  return std::string(s) + "://" + host_and_port();
}

}  // namespace orvak::url
