// Origin patterns: "<scheme>://<hostname>" with "*" wildcards in the hostname, and an optional
// path "/" or "/*", query "?*" and fragment "#*", which all mean "anything". The port is
// always the empty port: only the scheme's default port (a URL whose port is null) matches.
#include "orvak/url/pattern.hpp"

#include <string>

#include "percent_encode.hpp"

namespace orvak::url {
namespace {

using detail::ascii_lower;

bool valid_scheme(std::string_view s) {
  if (s.empty() || !detail::is_ascii_alpha(s[0])) return false;
  for (const char c : s) {
    if (!detail::is_ascii_alnum(c) && c != '+' && c != '-' && c != '.') return false;
  }
  return true;
}

// Characters a wildcard hostname's literal parts may hold: those of an ASCII domain name.
bool valid_wildcard_host_char(char c) {
  return detail::is_ascii_alnum(c) || c == '-' || c == '.' || c == '_';
}

// "*" matches any run of characters, the empty run included.
bool glob_match(std::string_view pattern, std::string_view text) {
  std::size_t p = 0, t = 0, star = std::string_view::npos, resume = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = t;
    } else if (p < pattern.size() && pattern[p] == text[t]) {
      ++p;
      ++t;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      t = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::unexpected<std::string> refuse(std::string_view pattern, std::string_view why) {
  return std::unexpected("unsupported URL pattern \"" + std::string(pattern) +
                         "\": " + std::string(why));
}

}  // namespace

std::expected<UrlPattern, std::string> UrlPattern::compile(std::string_view pattern) {
  const auto sep = pattern.find("://");
  if (sep == std::string_view::npos) return refuse(pattern, "expected <scheme>://<host>");
  const auto scheme = pattern.substr(0, sep);
  if (!valid_scheme(scheme)) return refuse(pattern, "the scheme must be literal");

  std::string_view rest = pattern.substr(sep + 3);
  const auto host_end = rest.find_first_of("/?#");
  const auto host = rest.substr(0, host_end);
  rest = host_end == std::string_view::npos ? std::string_view() : rest.substr(host_end);

  if (host.empty()) return refuse(pattern, "the hostname is empty");
  if (host.find('@') != std::string_view::npos) {
    return refuse(pattern, "user name and password are not supported");
  }
  if (host.find(':') != std::string_view::npos) {
    return refuse(pattern, "an explicit port is not supported (the empty port is the default)");
  }

  // Pattern syntax beyond "*" (groups, escapes, modifiers) is outside the subset. A "?" right
  // after "*" is the optional modifier, not the start of the query.
  if (pattern.find_first_of("\\(){}+") != std::string_view::npos) {
    return refuse(pattern, "groups, escapes and modifiers are not supported");
  }
  if (pattern.find("*?") != std::string_view::npos) {
    return refuse(pattern, "the \"?\" modifier is not supported");
  }

  // Path, query and fragment may only say "anything".
  const auto query_at = rest.find('?');
  const auto fragment_at = rest.find('#');
  const auto path = rest.substr(0, std::min(query_at, fragment_at));
  if (path != "" && path != "/" && path != "*" && path != "/*") {
    return refuse(pattern, "path patterns are not supported");
  }
  if (query_at != std::string_view::npos && query_at < fragment_at) {
    const auto query = rest.substr(query_at + 1, fragment_at == std::string_view::npos
                                                     ? std::string_view::npos
                                                     : fragment_at - query_at - 1);
    if (query != "" && query != "*") return refuse(pattern, "query patterns are not supported");
  }
  if (fragment_at != std::string_view::npos) {
    const auto fragment = rest.substr(fragment_at + 1);
    if (fragment != "" && fragment != "*") {
      return refuse(pattern, "fragment patterns are not supported");
    }
  }

  UrlPattern compiled;
  compiled.text_ = std::string(pattern);
  for (const char c : scheme) compiled.scheme_ += ascii_lower(c);
  if (host.find('*') == std::string_view::npos) {
    // A literal hostname is normalised by the URL parser, as the URLs it is matched against.
    const auto url = parse(compiled.scheme_ + "://" + std::string(host) + "/");
    if (!url || !url->host() || url->host()->empty() || url->port() || url->path() != "/" ||
        url->query() || url->fragment()) {
      return refuse(pattern, "the hostname does not parse");
    }
    compiled.hostname_ = std::string(*url->host());
  } else {
    for (const char c : host) {
      if (c != '*' && !valid_wildcard_host_char(c)) {
        return refuse(pattern,
                      "a wildcard hostname may hold only ASCII letters, digits, '-', "
                      "'.', '_' and '*'");
      }
      compiled.hostname_ += ascii_lower(c);
    }
  }
  return compiled;
}

bool UrlPattern::matches(const Url& url) const {
  if (url.scheme() != scheme_ || url.port().has_value()) return false;
  const auto host = url.host();
  if (!host || host->empty()) return false;
  return glob_match(hostname_, *host);
}

}  // namespace orvak::url
