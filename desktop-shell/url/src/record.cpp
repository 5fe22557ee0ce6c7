/*
 * Converts between the record form of a URL and the compact Url, and supplies the path and
 * drive-letter tests that work on the record. UrlBuilder::build writes the parts into one string
 * in order and notes offsets as it goes, so each offset must be taken exactly between the appends
 * that surround it. UrlBuilder::record goes back by copying the parts out through Url's accessors.
 * List paths stay serialized throughout, so the segment operations are plain searches for "/".
 */
#include "record.hpp"

#include <string>

#include "percent_encode.hpp"
#include "scheme.hpp"

namespace orvak::url {

bool UrlRecord::special() const {
  return detail::is_special_scheme(scheme);
}

// Skips the leading "/" and stops before the next one: "/a/b" gives "a", and "/" gives an empty
// segment. The view points into path and is invalid once path changes.
std::string_view UrlRecord::first_segment() const {
  if (path.empty()) return {};
  const auto end = path.find('/', 1);
  return std::string_view(path).substr(1, end == std::string::npos ? std::string::npos : end - 1);
}

// Cuts from the last "/" on: "/a/b" becomes "/a", and "/a" becomes "". For a file URL "/C:/x"
// shortens to "/C:" and then stays there. Only for list paths: a non-empty path without a "/"
// would make erase throw.
void UrlRecord::shorten_path() {
  if (scheme == "file" && path_has_one_segment() &&
      is_normalized_windows_drive_letter(first_segment())) {
    return;
  }
  if (!path.empty()) path.erase(path.rfind('/'));
}

bool is_single_dot_segment(std::string_view s) {
  // Setting bit 0x20 folds "E" to "e", so "%2E" and "%2e" both pass.
  return s == "." || (s.size() == 3 && s[0] == '%' && s[1] == '2' && (s[2] | 0x20) == 'e');
}

bool is_double_dot_segment(std::string_view s) {
  if (s.size() == 2) return s == "..";
  if (s.size() == 4) {
    // A three-character part can only match in its "%2e" form, so this accepts ".%2e" and "%2e."
    // and nothing else.
    return (s[0] == '.' && is_single_dot_segment(s.substr(1))) ||
           (s[3] == '.' && is_single_dot_segment(s.substr(0, 3)));
  }
  return s.size() == 6 && is_single_dot_segment(s.substr(0, 3)) &&
         is_single_dot_segment(s.substr(3));
}

bool is_windows_drive_letter(std::string_view s) {
  return s.size() == 2 && detail::is_ascii_alpha(s[0]) && (s[1] == ':' || s[1] == '|');
}

bool is_normalized_windows_drive_letter(std::string_view s) {
  return is_windows_drive_letter(s) && s[1] == ':';
}

bool starts_with_windows_drive_letter(std::string_view s) {
  if (s.size() < 2 || !is_windows_drive_letter(s.substr(0, 2))) return false;
  if (s.size() == 2) return true;
  const char c = s[2];
  return c == '/' || c == '\\' || c == '?' || c == '#';
}

Url UrlBuilder::build(const UrlRecord& r) {
  Url url;
  std::string& h = url.href_;
  // The separators and a five-digit port add at most 13 characters, so the extra 16 spare the
  // string a second allocation.
  h.reserve(r.scheme.size() + r.username.size() + r.password.size() +
            (r.host ? r.host->size() : 0) + r.path.size() + (r.query ? r.query->size() : 0) +
            (r.fragment ? r.fragment->size() : 0) + 16);
  const auto here = [&h] { return static_cast<std::uint32_t>(h.size()); };
  h += r.scheme;
  url.scheme_end_ = here();
  h += ':';
  url.username_begin_ = url.username_end_ = url.password_begin_ = url.password_end_ = here();
  if (r.host) {
    h += "//";
    url.username_begin_ = here();
    if (r.includes_credentials()) {
      h += r.username;
      // With an empty password no ":" is written, and the password range stays empty just before
      // the "@".
      url.username_end_ = url.password_begin_ = url.password_end_ = here();
      if (!r.password.empty()) {
        h += ':';
        url.password_begin_ = here();
        h += r.password;
        url.password_end_ = here();
      }
      h += '@';
    } else {
      url.username_end_ = url.password_begin_ = url.password_end_ = url.username_begin_;
    }
    url.host_begin_ = here();
    h += *r.host;
    url.host_end_ = here();
    if (r.port) {
      h += ':';
      h += std::to_string(*r.port);
    }
  } else {
    url.host_begin_ = url.host_end_ = here();
  }
  // Without a host, a path beginning with an empty segment would read back as a host.
  if (!r.host && !r.opaque_path && r.path.size() > 1 && r.path[0] == '/' && r.path[1] == '/') {
    h += "/.";
  }
  // Taken after any "/." written above, so path() leaves that prefix out: path "//x" under scheme
  // "a" serializes as "a:/.//x" but still reads back as "//x".
  url.path_begin_ = here();
  h += r.path;
  url.path_end_ = url.query_begin_ = url.query_end_ = here();
  if (r.query) {
    h += '?';
    url.query_begin_ = here();
    h += *r.query;
    url.query_end_ = here();
  }
  url.fragment_begin_ = here();
  if (r.fragment) {
    h += '#';
    url.fragment_begin_ = here();
    h += *r.fragment;
  }
  // The flags keep an absent part apart from an empty one, since the offsets give an empty range
  // for both.
  url.has_host_ = r.host.has_value();
  url.has_query_ = r.query.has_value();
  url.has_fragment_ = r.fragment.has_value();
  url.opaque_path_ = r.opaque_path;
  // A present but empty host is stored as HostKind::empty whatever kind the record carries.
  url.host_kind_ = r.host ? (r.host->empty() ? HostKind::empty : r.host_kind) : HostKind::none;
  url.port_ = r.port;
  return url;
}

UrlRecord UrlBuilder::record(const Url& url) {
  UrlRecord r;
  r.scheme = std::string(url.scheme());
  r.username = std::string(url.username());
  r.password = std::string(url.password());
  if (auto host = url.host()) r.host = std::string(*host);
  r.host_kind = url.host_kind_;
  r.port = url.port_;
  r.path = std::string(url.path());
  r.opaque_path = url.opaque_path_;
  if (auto q = url.query()) r.query = std::string(*q);
  if (auto f = url.fragment()) r.fragment = std::string(*f);
  return r;
}

}  // namespace orvak::url
