// A URL parser that follows the WHATWG URL Standard, the algorithm the webview itself uses,
// so that every host and origin check agrees with where the engine really navigates.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace orvak::url {

enum class HostKind : std::uint8_t { none, domain, ipv4, ipv6, opaque, empty };

// A parsed URL. Components are kept as the serializer writes them.
class Url {
 public:
  // The whole serialization ("href").
  const std::string& href() const { return href_; }
  // Scheme in lower case, without ":".
  std::string_view scheme() const;
  std::string_view username() const;
  std::string_view password() const;
  // The host as the parser normalised it (IPv6 with brackets), or nullopt for a null host.
  std::optional<std::string_view> host() const;
  HostKind host_kind() const { return host_kind_; }
  // The port, or nullopt when it is null (absent or the scheme's default).
  std::optional<std::uint16_t> port() const { return port_; }
  // The port, or the scheme's default port; nullopt when the scheme has none.
  std::optional<std::uint16_t> port_or_default() const;
  // The serialized path ("/a/b", or the opaque path).
  std::string_view path() const;
  bool has_opaque_path() const { return opaque_path_; }
  // Query and fragment without their "?" / "#"; nullopt when null.
  std::optional<std::string_view> query() const;
  std::optional<std::string_view> fragment() const;
  bool is_special() const;
  // The serialized origin: "scheme://host[:port]" for tuple origins, "null" for opaque ones.
  std::string origin() const;

  // The accessors of the web's URL interface, for comparison with engines.
  std::string protocol() const;       // "https:"
  std::string host_and_port() const;  // "host[:port]"
  std::string hostname() const;
  std::string port_text() const;
  std::string pathname() const;
  std::string search() const;  // "" or "?..."
  std::string hash() const;    // "" or "#..."

  bool operator==(const Url&) const = default;

 private:
  friend struct UrlBuilder;
  friend struct FastPath;
  std::string href_;
  // Offsets into href_: [0, scheme_end_) is the scheme, [username_begin_, username_end_) the
  // user name, [password_begin_, password_end_) the password, [host_begin_, host_end_) the
  // host, [path_begin_, path_end_) the path, [query_begin_, query_end_) the query (after "?")
  // and [fragment_begin_, end) the fragment (after "#"). Absent components are empty ranges.
  std::uint32_t scheme_end_ = 0, username_begin_ = 0, username_end_ = 0, password_begin_ = 0,
                password_end_ = 0, host_begin_ = 0, host_end_ = 0, path_begin_ = 0, path_end_ = 0,
                query_begin_ = 0, query_end_ = 0, fragment_begin_ = 0;
  bool has_host_ = false, has_query_ = false, has_fragment_ = false, opaque_path_ = false;
  HostKind host_kind_ = HostKind::none;
  std::optional<std::uint16_t> port_;
};

struct ParseError {
  std::string what;  // short reason, for logs and tests
};

// Parses `input` against an optional `base`; failure is the standard's "failure".
std::expected<Url, ParseError> parse(std::string_view input, const Url* base = nullptr);

}  // namespace orvak::url
