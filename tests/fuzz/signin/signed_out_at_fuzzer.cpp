// The sign-out stamp is a file that every application of the maker may write. Its reader against
// a plain reference over the same rules: well-formed UTF-8 (checked by the byte ranges of the
// Unicode standard's table of well-formed sequences), Unicode White_Space trimmed at both ends,
// then an optional "+" or "-" and ASCII digits that fit into 64 bits.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orvak/signin/directory.hpp"

namespace {

// The code points of `text`, or nullopt when it is not well-formed UTF-8.
std::optional<std::vector<char32_t>> code_points(std::string_view text) {
  struct Range {
    unsigned char low, high;
  };
  // Lead byte ranges and the range of the byte after each lead; later bytes are 80..BF.
  struct Form {
    Range lead, second;
    int length;
  };
  static constexpr std::array<Form, 9> forms = {{
      {{0x00, 0x7F}, {0, 0}, 1},
      {{0xC2, 0xDF}, {0x80, 0xBF}, 2},
      {{0xE0, 0xE0}, {0xA0, 0xBF}, 3},
      {{0xE1, 0xEC}, {0x80, 0xBF}, 3},
      {{0xED, 0xED}, {0x80, 0x9F}, 3},
      {{0xEE, 0xEF}, {0x80, 0xBF}, 3},
      {{0xF0, 0xF0}, {0x90, 0xBF}, 4},
      {{0xF1, 0xF3}, {0x80, 0xBF}, 4},
      {{0xF4, 0xF4}, {0x80, 0x8F}, 4},
  }};
  std::vector<char32_t> out;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const auto form = std::find_if(forms.begin(), forms.end(), [&](const Form& f) {
      return lead >= f.lead.low && lead <= f.lead.high;
    });
    if (form == forms.end() || i + form->length > text.size()) return std::nullopt;
    char32_t code = form->length == 1 ? lead : lead & (0xFF >> (form->length + 1));
    for (int k = 1; k < form->length; ++k) {
      const auto b = static_cast<unsigned char>(text[i + k]);
      const Range allowed = k == 1 ? form->second : Range{0x80, 0xBF};
      if (b < allowed.low || b > allowed.high) return std::nullopt;
      code = code << 6 | (b & 0x3F);
    }
    out.push_back(code);
    i += form->length;
  }
  return out;
}

bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

std::optional<std::int64_t> reference(std::string_view text) {
  auto codes = code_points(text);
  if (!codes) return std::nullopt;
  auto first = std::find_if_not(codes->begin(), codes->end(), is_white_space);
  auto last = std::find_if_not(codes->rbegin(), codes->rend(), is_white_space).base();
  if (first >= last) return std::nullopt;
  bool negative = false;
  if (*first == '+' || *first == '-') negative = *first++ == '-';
  if (first == last) return std::nullopt;
  // Accumulate as a negative number: its range holds the most negative value as well.
  std::int64_t value = 0;
  for (; first != last; ++first) {
    if (*first < '0' || *first > '9') return std::nullopt;
    const int digit = static_cast<int>(*first - '0');
    if (value < (INT64_MIN + digit) / 10) return std::nullopt;
    value = value * 10 - digit;
  }
  if (!negative && value == INT64_MIN) return std::nullopt;
  return negative ? value : -value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto read = orvak::signin::parse_signed_out_at(text);
  if (read != reference(text)) std::abort();
  // A stamp that the sign-out writes reads back as itself.
  if (read && orvak::signin::parse_signed_out_at(std::to_string(*read) + "\n") != read)
    std::abort();
  return 0;
}
