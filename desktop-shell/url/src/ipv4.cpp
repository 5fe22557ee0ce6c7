// IPv4 addresses, including the numeric forms the web accepts: 0x hex, leading-zero octal,
// and fewer than four parts with the last part filling the remaining bytes.
#include <algorithm>
#include <array>
#include <charconv>

#include "host.hpp"
#include "percent_encode.hpp"

namespace orvak::url::detail {
namespace {

// The text whose "."-separated parts are the address's: a single trailing empty part (a final
// dot) is dropped.
std::string_view without_final_dot(std::string_view domain) {
  return domain.ends_with('.') ? domain.substr(0, domain.size() - 1) : domain;
}

}  // namespace

// Returns nullopt for an empty part or a digit outside the radix, so "08" is refused as octal. A
// lone "0" is too short for either prefix and is read as decimal.
std::optional<std::uint64_t> parse_ipv4_number(std::string_view part) {
  if (part.empty()) return std::nullopt;
  unsigned radix = 10;
  if (part.size() >= 2 && part[0] == '0' && (part[1] == 'x' || part[1] == 'X')) {
    part.remove_prefix(2);
    radix = 16;
  } else if (part.size() >= 2 && part[0] == '0') {
    part.remove_prefix(1);
    radix = 8;
  }
  // Only a bare "0x" or "0X" gets here empty, and it counts as zero.
  if (part.empty()) return 0;
  std::uint64_t value = 0;
  constexpr std::uint64_t cap = std::uint64_t{1} << 40;  // anything above 2^32 fails anyway
  for (const char c : part) {
    unsigned digit = 0;
    if (radix == 16 && is_ascii_hex(c)) {
      digit = static_cast<unsigned>(hex_value(c));
    } else if (c >= '0' && c < static_cast<char>('0' + (radix == 16 ? 10 : radix))) {
      digit = static_cast<unsigned>(c - '0');
    } else {
      return std::nullopt;
    }
    value = value * radix + digit;
    // Clamping on each digit keeps the next multiplication far inside 64 bits, so a long digit
    // string cannot wrap round to a small, acceptable value.
    if (value > cap) value = cap;
  }
  return value;
}

bool ends_in_a_number(std::string_view domain) {
  const auto parts = without_final_dot(domain);
  const auto last = parts.substr(parts.rfind('.') + 1);  // npos + 1 is 0: the only part
  if (!last.empty()) {
    bool digits = true;
    for (const char c : last) digits = digits && is_ascii_digit(c);
    // All digits are enough even where the number parser would refuse them: "a.09" is treated as
    // IPv4 and then fails, instead of passing as a domain.
    if (digits) return true;
  }
  return parse_ipv4_number(last).has_value();
}

std::expected<std::uint32_t, std::string> parse_ipv4(std::string_view domain) {
  const auto parts = without_final_dot(domain);
  const std::size_t count =
      1 + static_cast<std::size_t>(std::count(parts.begin(), parts.end(), '.'));
  if (count > 4) return std::unexpected("IPv4 address with more than four parts");
  std::array<std::uint64_t, 4> numbers{};
  for (std::size_t i = 0, start = 0; i < count; ++i) {
    // The last part has no dot after it, so npos is cut down to the end of the text.
    const auto dot = std::min(parts.find('.', start), parts.size());
    const auto n = parse_ipv4_number(parts.substr(start, dot - start));
    if (!n) return std::unexpected("IPv4 part is not a number");
    numbers[i] = *n;
    start = dot + 1;
  }
  for (std::size_t i = 0; i + 1 < count; ++i) {
    if (numbers[i] > 255) return std::unexpected("IPv4 part out of range");
  }
  // The last part fills the bytes the others leave: with two parts the limit is 2^24, with one it
  // is 2^32, which needs the 64-bit type.
  const std::uint64_t limit = std::uint64_t{1} << (8 * (5 - count));
  if (numbers[count - 1] >= limit) return std::unexpected("IPv4 address out of range");
  std::uint64_t address = numbers[count - 1];
  // Leading parts take the top bytes in order. For "1.2.3" this adds 1 << 24 and 2 << 16 to 3,
  // giving 1.2.0.3.
  for (std::size_t i = 0; i + 1 < count; ++i) address += numbers[i] << (8 * (3 - i));
  return static_cast<std::uint32_t>(address);
}

std::string serialize_ipv4(std::uint32_t address) {
  std::string out;
  out.reserve(15);
  for (int shift = 24; shift >= 0; shift -= 8) {
    // Three characters hold the largest byte, 255; to_chars writes no terminator, so the returned
    // end pointer bounds the append.
    char part[3];
    out.append(part, std::to_chars(part, part + sizeof part, (address >> shift) & 0xFF).ptr);
    if (shift) out += '.';
  }
  return out;
}

}  // namespace orvak::url::detail
