// The URL record the parser works on, and its conversion to and from the compact Url.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "orvak/url/url.hpp"

namespace orvak::url {

struct UrlRecord {
  std::string scheme;
  std::string username;
  std::string password;
  std::optional<std::string> host;  // serialized host; nullopt is the null host
  HostKind host_kind = HostKind::none;
  std::optional<std::uint16_t> port;
  // A list path is kept serialized: each segment preceded by "/", so [] is "" and [""] is "/".
  // An opaque path is kept as its text.
  std::string path;
  bool opaque_path = false;
  std::optional<std::string> query;
  std::optional<std::string> fragment;

  bool special() const;
  bool includes_credentials() const { return !username.empty() || !password.empty(); }

  // List-path operations.
  bool path_empty() const { return path.empty(); }
  bool path_has_one_segment() const {
    return !path.empty() && path.find('/', 1) == std::string::npos;
  }
  std::string_view first_segment() const;
  void append_segment(std::string_view segment) {
    path += '/';
    path += segment;
  }
  // "Shorten url's path": keeps a lone normalized Windows drive letter of a file URL.
  void shorten_path();
};

// Serializes a record into a Url (href and offsets).
struct UrlBuilder {
  static Url build(const UrlRecord& record);
  static UrlRecord record(const Url& url);
};

// "." or "%2e" (any case); ".." with either dot written "%2e".
bool is_single_dot_segment(std::string_view s);
bool is_double_dot_segment(std::string_view s);

// "C:" or "C|" (normalized: "C:" only).
bool is_windows_drive_letter(std::string_view s);
bool is_normalized_windows_drive_letter(std::string_view s);
// The string starts with a drive letter followed by nothing or one of / \ ? #.
bool starts_with_windows_drive_letter(std::string_view s);

}  // namespace orvak::url
