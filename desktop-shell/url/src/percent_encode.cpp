#include "percent_encode.hpp"

namespace orvak::url::detail {
namespace {

using Table = std::array<bool, 256>;

constexpr Table make_table(EncodeSet set) {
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

constexpr std::array<Table, 7> tables = {
    make_table(EncodeSet::c0_control), make_table(EncodeSet::fragment),
    make_table(EncodeSet::query),      make_table(EncodeSet::special_query),
    make_table(EncodeSet::path),       make_table(EncodeSet::userinfo),
    make_table(EncodeSet::component),
};

}  // namespace

bool in_encode_set(EncodeSet set, unsigned char byte) {
  return tables[static_cast<std::size_t>(set)][byte];
}

void append_encoded(std::string& out, std::string_view text, EncodeSet set) {
  for (const char c : text) append_encoded(out, static_cast<unsigned char>(c), set);
}

std::string percent_decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && is_ascii_hex(text[i + 1]) &&
        is_ascii_hex(text[i + 2])) {
      out += static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace orvak::url::detail
