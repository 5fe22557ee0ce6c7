// The percent-encode sets of the URL Standard, and percent-encoding and -decoding of bytes.
// Input is well-formed UTF-8, so encoding byte by byte equals UTF-8 percent-encoding each
// code point: every byte of a non-ASCII code point is above U+007E and in every set.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace orvak::url::detail {

enum class EncodeSet : std::uint8_t {
  c0_control,     // C0 controls and every code point above U+007E
  fragment,       // C0 control set and space, ", <, >, `
  query,          // C0 control set and space, ", #, <, >
  special_query,  // query set and '
  path,           // query set and ?, ^, `, {, }
  userinfo,       // path set and /, :, ;, =, @, [ to ^, |
  component,      // userinfo set and $ to &, +, ,
};

namespace encode_tables {

using Table = std::array<bool, 256>;

constexpr Table make(EncodeSet set) {
  Table t{};
  for (int b = 0; b < 256; ++b) t[b] = b < 0x20 || b > 0x7E;
  auto add = [&t](std::string_view chars) {
    for (const char c : chars) t[static_cast<unsigned char>(c)] = true;
  };
  const auto level = static_cast<int>(set);
  if (set == EncodeSet::fragment) add(" \"<>`");
  if (level >= static_cast<int>(EncodeSet::query)) add(" \"#<>");
  if (set == EncodeSet::special_query) add("'");
  if (level >= static_cast<int>(EncodeSet::path)) add("?^`{}");
  if (level >= static_cast<int>(EncodeSet::userinfo)) add("/:;=@[\\]^|");
  if (level >= static_cast<int>(EncodeSet::component)) add("$%&+,");
  return t;
}

inline constexpr std::array<Table, 7> all = {
    make(EncodeSet::c0_control),    make(EncodeSet::fragment), make(EncodeSet::query),
    make(EncodeSet::special_query), make(EncodeSet::path),     make(EncodeSet::userinfo),
    make(EncodeSet::component),
};

}  // namespace encode_tables

constexpr bool in_encode_set(EncodeSet set, unsigned char byte) {
  return encode_tables::all[static_cast<std::size_t>(set)][byte];
}

// Appends `byte` to `out`, as "%XX" (upper-case hex) when it is in `set`.
inline void append_encoded(std::string& out, unsigned char byte, EncodeSet set) {
  static constexpr char hex[] = "0123456789ABCDEF";
  if (in_encode_set(set, byte)) {
    out += '%';
    out += hex[byte >> 4];
    out += hex[byte & 0xF];
  } else {
    out += static_cast<char>(byte);
  }
}

void append_encoded(std::string& out, std::string_view text, EncodeSet set);

// Percent-decodes bytes: "%XX" with two hex digits becomes that byte, anything else stays.
std::string percent_decode(std::string_view text);

constexpr bool is_ascii_hex(int c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
constexpr bool is_ascii_digit(int c) {
  return c >= '0' && c <= '9';
}
constexpr bool is_ascii_alpha(int c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
constexpr bool is_ascii_alnum(int c) {
  return is_ascii_alpha(c) || is_ascii_digit(c);
}
constexpr char ascii_lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}
constexpr int hex_value(int c) {
  return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
}

}  // namespace orvak::url::detail
