/*
 * Builds the address that hands a session over to the web panel. An address is first cut down to a
 * local path, and the ticket and path are then percent-encoded into the query. web_session_url
 * encodes return_path as given and does not call sanitize_return_path itself.
 */
#include "orvak/signin/handoff_address.hpp"

#include "orvak/build_settings.hpp"
#include "orvak/signin/text.hpp"

namespace orvak::signin {

std::string percent_encode_component(std::string_view text) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string out;
  // Worst case, where each byte becomes three characters, so the string never grows in the loop.
  out.reserve(text.size() * 3);
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    const bool unreserved = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') ||
                            (b >= '0' && b <= '9') || b == '-' || b == '.' || b == '_' || b == '~';
    if (unreserved) {
      out.push_back(c);
    } else {
      out.push_back('%');
      // High half first: "/" is 0x2F and gives "%2F".
      out.push_back(hex[b >> 4]);
      out.push_back(hex[b & 0xF]);
    }
  }
  return out;
}

std::string sanitize_return_path(std::string_view address) {
  std::string_view rest = trim_unicode_whitespace(address);
  if (const auto scheme_end = rest.find("://"); scheme_end != std::string_view::npos) {
    rest.remove_prefix(scheme_end + 3);
  }
  const auto start = rest.find_first_of("/?#");
  std::string path = start == std::string_view::npos ? "/" : std::string(rest.substr(start));
  if (path.front() != '/') path.insert(path.begin(), '/');
  // Only the leading run: "//host" would be read as another host by whoever follows it.
  const auto first_kept = path.find_first_not_of('/');
  const auto slashes = first_kept == std::string::npos ? path.size() : first_kept;
  // Keeps one slash of the run; "///" becomes "/".
  if (slashes > 1) path.erase(0, slashes - 1);
  return path;
}

std::string web_session_url(std::string_view base_address, std::string_view ticket,
                            std::string_view return_path) {
  std::string url(base_address);
  url += "/api/sso/session?ticket=";
  url += percent_encode_component(ticket);
  url += "&next=";
  url += percent_encode_component(return_path);
  return url;
}

std::string web_session_url(std::string_view ticket, std::string_view return_path) {
  return web_session_url(settings::signin_service_base, ticket, return_path);
}

}  // namespace orvak::signin
