// The accessors of a parsed URL: views into its serialization.
#include "orvak/url/url.hpp"

#include <string>

#include "scheme.hpp"

namespace orvak::url {

namespace {
// The view points into href_ and must not outlive the Url. The offsets have to satisfy begin <=
// end, as the unsigned subtraction would otherwise wrap.
std::string_view slice(const std::string& s, std::uint32_t begin, std::uint32_t end) {
  return std::string_view(s).substr(begin, end - begin);
}
}  // namespace

std::string_view Url::scheme() const {
  return slice(href_, 0, scheme_end_);
}
std::string_view Url::username() const {
  return slice(href_, username_begin_, username_end_);
}
std::string_view Url::password() const {
  return slice(href_, password_begin_, password_end_);
}

std::optional<std::string_view> Url::host() const {
  // The flag decides, not the range: an empty host gives an empty view, a null host gives nullopt.
  if (!has_host_) return std::nullopt;
  return slice(href_, host_begin_, host_end_);
}

// An explicit port wins; otherwise "https" gives 443, while "file" and schemes outside the table
// give nullopt.
std::optional<std::uint16_t> Url::port_or_default() const {
  return port_ ? port_ : detail::default_port(scheme());
}

std::string_view Url::path() const {
  return slice(href_, path_begin_, path_end_);
}

std::optional<std::string_view> Url::query() const {
  if (!has_query_) return std::nullopt;
  return slice(href_, query_begin_, query_end_);
}

std::optional<std::string_view> Url::fragment() const {
  if (!has_fragment_) return std::nullopt;
  // The fragment is the last part of the serialization, so it needs no end offset.
  return std::string_view(href_).substr(fragment_begin_);
}

bool Url::is_special() const {
  return detail::is_special_scheme(scheme());
}

std::string Url::protocol() const {
  return std::string(scheme()) + ":";
}

// Shows only a port held in port_, never the scheme's default. A URL without a host gives an empty
// string even before the port is looked at.
std::string Url::host_and_port() const {
  if (!has_host_) return {};
  std::string out(*host());
  if (port_) out += ":" + std::to_string(*port_);
  return out;
}

// A null host and an empty one both give "" here; host() tells them apart.
std::string Url::hostname() const {
  return std::string(host().value_or(""));
}

std::string Url::port_text() const {
  return port_ ? std::to_string(*port_) : std::string();
}

std::string Url::pathname() const {
  return std::string(path());
}

// A URL ending in a bare "?" gives "", the same as one with no query, although query() still
// reports an empty query as present.
std::string Url::search() const {
  const auto q = query();
  return q && !q->empty() ? "?" + std::string(*q) : std::string();
}

std::string Url::hash() const {
  const auto f = fragment();
  return f && !f->empty() ? "#" + std::string(*f) : std::string();
}

}  // namespace orvak::url
