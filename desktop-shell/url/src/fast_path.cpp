// The common case, written straight into the serialization. It takes an input only where each
// step the state machine would run is one of the few below, so that its answer is the state
// machine's byte for byte (a differential fuzzer and a unit table hold it to that):
// - the first byte is an ASCII letter, the last is above U+0020, no byte is a tab or a newline,
//   and only the host may hold non-ASCII bytes, as well-formed UTF-8: stripping, removing tabs
//   and newlines and repairing UTF-8 change nothing;
// - a special scheme other than "file", then "//" and a byte that is no slash: the scheme state
//   reaches the authority state the same way whether a base is given or not;
// - no "@" (credentials) and no "[" or "]" (IPv6) before the end of the host; a host of ASCII
//   letters, digits, "-", "_" and "." is lower-cased in place, which is all that domain to ASCII
//   does to it as long as no label starts with "xn--" and the last label does not look like a
//   number (an IPv4 address); every other host goes through the full host parser;
// - a port of ASCII digits up to 65535.
// Anything else returns nullopt and the state machine parses the input from the start.
#include "fast_path.hpp"

#include <array>
#include <charconv>
#include <cstdint>
#include <string>

#include "host.hpp"
#include "percent_encode.hpp"
#include "record.hpp"
#include "scheme.hpp"
#include "utf8.hpp"

namespace orvak::url {
namespace {

using detail::EncodeSet;
using Table = std::array<bool, 256>;

// The bytes a state copies as they are: outside its percent-encode set and not one that ends the
// state. Every other byte ends the state, is percent-encoded, or (a tab, a newline, non-ASCII)
// leaves the input to the state machine.
constexpr Table copied_as_is(EncodeSet set, std::string_view ends) {
  Table t{};
  for (int b = 0; b < 256; ++b) t[b] = !detail::in_encode_set(set, static_cast<unsigned char>(b));
  for (const char c : ends) t[static_cast<unsigned char>(c)] = false;
  return t;
}

constexpr Table path_as_is = copied_as_is(EncodeSet::path, "/\\?#");
constexpr Table query_as_is = copied_as_is(EncodeSet::special_query, "#");
constexpr Table fragment_as_is = copied_as_is(EncodeSet::fragment, "");

constexpr Table scheme_bytes = [] {
  Table t{};
  for (int b = 0; b < 256; ++b)
    t[b] = detail::is_ascii_alnum(b) || b == '+' || b == '-' || b == '.';
  return t;
}();

// What a byte is to the host state: part of a host that needs no more than lower-casing, the
// end of the host, a byte that leaves the input to the state machine (credentials, brackets,
// what the preprocessing removes), or one for the full host parser.
enum class HostByte : std::uint8_t { plain, end, state_machine, host_parser };

constexpr std::array<HostByte, 256> host_bytes = [] {
  std::array<HostByte, 256> t{};
  for (int b = 0; b < 256; ++b) {
    const auto c = static_cast<char>(b);
    if (detail::is_ascii_alnum(b) || c == '-' || c == '_' || c == '.') {
      t[b] = HostByte::plain;
    } else if (std::string_view(":/\\?#").find(c) != std::string_view::npos) {
      t[b] = HostByte::end;
    } else if (std::string_view("@[]\t\n\r").find(c) != std::string_view::npos) {
      t[b] = HostByte::state_machine;
    } else {
      t[b] = HostByte::host_parser;
    }
  }
  return t;
}();

bool ends_authority(char c) {
  return c == '/' || c == '\\' || c == '?' || c == '#';
}

bool is_slash(int c) {
  return c == '/' || c == '\\';
}

void lower_in_place(std::string& s, std::size_t from) {
  for (std::size_t i = from; i < s.size(); ++i) s[i] = detail::ascii_lower(s[i]);
}

bool has_ace_label(std::string_view host) {
  for (auto at = host.find("xn--"); at != std::string_view::npos; at = host.find("xn--", at + 1)) {
    if (at == 0 || host[at - 1] == '.') return true;
  }
  return false;
}

// Appends in[i, ...) up to the first byte outside `as_is`; returns that byte's index.
std::size_t copy_run(std::string& out, std::string_view in, std::size_t i, const Table& as_is) {
  const std::size_t start = i;
  const auto* p = reinterpret_cast<const unsigned char*>(in.data());
  // Eight at a time while all eight stay: long queries are most of the bytes a parse sees.
  while (i + 8 <= in.size() &&
         (as_is[p[i]] & as_is[p[i + 1]] & as_is[p[i + 2]] & as_is[p[i + 3]] & as_is[p[i + 4]] &
          as_is[p[i + 5]] & as_is[p[i + 6]] & as_is[p[i + 7]])) {
    i += 8;
  }
  while (i < in.size() && as_is[p[i]]) ++i;
  out.append(in.data() + start, i - start);
  return i;
}

// A byte that a state neither copies nor ends on: percent-encoded, or false for a tab, a newline
// or a non-ASCII byte, which the preprocessing or the UTF-8 repair may change.
bool append_encoded(std::string& out, char c) {
  const auto byte = static_cast<unsigned char>(c);
  if (byte >= 0x80 || byte == '\t' || byte == '\n' || byte == '\r') return false;
  static constexpr char hex[] = "0123456789ABCDEF";
  out += '%';
  out += hex[byte >> 4];
  out += hex[byte & 0xF];
  return true;
}

}  // namespace

std::optional<Url> FastPath::parse(std::string_view in) {
  const std::size_t n = in.size();
  if (n == 0 || !detail::is_ascii_alpha(in[0]) || static_cast<unsigned char>(in[n - 1]) <= 0x20) {
    return std::nullopt;
  }
  Url url;
  url.host_kind_ = HostKind::domain;
  std::string& h = url.href_;
  h.reserve(n + 8);
  const auto here = [&h] { return static_cast<std::uint32_t>(h.size()); };

  // Scheme state: "If c is an ASCII alphanumeric, U+002B (+), U+002D (-), or U+002E (.), append
  // c, lowercased, to buffer."
  std::size_t i = 0;
  while (i < n && scheme_bytes[static_cast<unsigned char>(in[i])]) ++i;
  // "Otherwise, if c is U+003A (:)": only special schemes with a default port (not "file"),
  // and "remaining starts with" "//" and no third slash.
  if (in.substr(i, 3) != "://" || (i + 3 < n && is_slash(in[i + 3]))) return std::nullopt;
  h.append(in.data(), i + 3);
  lower_in_place(h, 0);
  const auto default_port = detail::default_port(std::string_view(h).substr(0, i));
  if (!default_port) return std::nullopt;
  url.scheme_end_ = static_cast<std::uint32_t>(i);
  i += 3;
  url.username_begin_ = url.username_end_ = url.password_begin_ = url.password_end_ = here();

  // Host state: "Otherwise, append c to buffer", up to ":" or the end of the authority.
  const std::size_t host_start = i;
  bool plain = true, ascii = true;
  for (; i < n; ++i) {
    const auto kind = host_bytes[static_cast<unsigned char>(in[i])];
    if (kind == HostByte::plain) continue;
    if (kind == HostByte::end) break;
    if (kind == HostByte::state_machine) return std::nullopt;
    plain = false;
    ascii = ascii && static_cast<unsigned char>(in[i]) < 0x80;
  }
  const std::string_view raw_host = in.substr(host_start, i - host_start);
  // "If url is special and buffer is the empty string, host-missing validation error".
  if (raw_host.empty()) return std::nullopt;
  url.host_begin_ = here();
  if (plain) {
    // Domain to ASCII lower-cases an ASCII domain without "xn--" labels; one that ends in a
    // number is an IPv4 address.
    h.append(raw_host);
    lower_in_place(h, url.host_begin_);
    const auto host = std::string_view(h).substr(url.host_begin_);
    plain = !has_ace_label(host) && !detail::ends_in_a_number(host);
    if (!plain) h.resize(url.host_begin_);
  }
  if (!plain) {
    // "Let host be the result of host parsing buffer with url is not special": the full host
    // parser, on the bytes the preprocessing would leave as they are.
    if (!ascii && !detail::is_valid_utf8(raw_host)) return std::nullopt;
    auto host = detail::parse_host(raw_host, false);
    if (!host) return std::nullopt;
    h += host->text;
    url.host_kind_ = host->kind;
  }
  url.host_end_ = here();

  // Port state: "If c is an ASCII digit, append c to buffer."
  if (i < n && in[i] == ':') {
    std::uint32_t port = 0;
    bool digits = false;
    for (++i; i < n && detail::is_ascii_digit(in[i]); ++i) {
      port = port * 10 + static_cast<std::uint32_t>(in[i] - '0');
      // "If port is greater than 2^16 − 1, port-out-of-range validation error, return failure."
      if (port > 65535) return std::nullopt;
      digits = true;
    }
    // "Otherwise, port-invalid validation error, return failure."
    if (i < n && !ends_authority(in[i])) return std::nullopt;
    // "Set url's port to null, if port is url's scheme's default port; otherwise to port."
    if (digits && port != *default_port) {
      url.port_ = static_cast<std::uint16_t>(port);
      char text[8];
      h += ':';
      h.append(text, std::to_chars(text, text + sizeof text, port).ptr);
    }
  }

  // Path start state: "If url is special": "Set state to path state. If c is neither U+002F (/)
  // nor U+005C (\), then decrease pointer by 1."
  url.path_begin_ = here();
  if (i < n && is_slash(in[i])) ++i;
  std::size_t segment = h.size();
  h += '/';
  for (;;) {
    // Path state: "Otherwise": "UTF-8 percent-encode c using the path percent-encode set".
    i = copy_run(h, in, i, path_as_is);
    const int c = i < n ? static_cast<unsigned char>(in[i]) : -1;
    if (c != -1 && !is_slash(c) && c != '?' && c != '#') {
      if (!append_encoded(h, in[i++])) return std::nullopt;
      continue;
    }
    // "If c is the EOF code point or U+002F (/); url is special and c is U+005C (\); ... c is
    // U+003F (?) or U+0023 (#)": the segment after h[segment] ("/") ends.
    const std::string_view buffer = std::string_view(h).substr(segment + 1);
    if (is_double_dot_segment(buffer)) {
      // "If buffer is a double-dot URL path segment": "Shorten url's path", then "append the
      // empty string to url's path" unless c is a slash.
      h.resize(segment);
      if (h.size() > url.path_begin_) h.resize(h.rfind('/'));
      if (!is_slash(c)) h += '/';
    } else if (is_single_dot_segment(buffer)) {
      // "Otherwise, if buffer is a single-dot URL path segment and if neither c is U+002F (/),
      // nor url is special and c is U+005C (\), append the empty string to url's path."
      h.resize(segment);
      if (!is_slash(c)) h += '/';
    }
    if (!is_slash(c)) break;
    ++i;
    segment = h.size();
    h += '/';
  }
  url.path_end_ = url.query_begin_ = url.query_end_ = here();

  if (i < n && in[i] == '?') {
    // "If c is U+003F (?), then set url's query to the empty string and state to query state."
    url.has_query_ = true;
    h += '?';
    url.query_begin_ = here();
    for (++i;;) {
      // Query state: "Otherwise, if c is not the EOF code point": encoded with the
      // special-query percent-encode set.
      i = copy_run(h, in, i, query_as_is);
      if (i == n || in[i] == '#') break;
      if (!append_encoded(h, in[i++])) return std::nullopt;
    }
    url.query_end_ = here();
  }

  url.fragment_begin_ = here();
  if (i < n) {
    // "If c is U+0023 (#), then set url's fragment to the empty string and state to fragment
    // state."
    url.has_fragment_ = true;
    h += '#';
    url.fragment_begin_ = here();
    for (++i;;) {
      // Fragment state: "UTF-8 percent-encode c using the fragment percent-encode set".
      i = copy_run(h, in, i, fragment_as_is);
      if (i == n) break;
      if (!append_encoded(h, in[i++])) return std::nullopt;
    }
  }

  url.has_host_ = true;
  return url;
}

}  // namespace orvak::url
