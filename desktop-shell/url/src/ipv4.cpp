// IPv4 addresses, including the numeric forms the web accepts: 0x hex, leading-zero octal,
// and fewer than four parts with the last part filling the remaining bytes.
#include <vector>

#include "host.hpp"
#include "percent_encode.hpp"

namespace orvak::url::detail {
namespace {

// Parts are split on "."; a single trailing empty part (a final dot) is dropped.
std::vector<std::string_view> split_parts(std::string_view input) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    const auto dot = input.find('.', start);
    if (dot == std::string_view::npos) {
      parts.push_back(input.substr(start));
      break;
    }
    parts.push_back(input.substr(start, dot - start));
    start = dot + 1;
  }
  if (parts.size() > 1 && parts.back().empty()) parts.pop_back();
  return parts;
}

}  // namespace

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
    if (value > cap) value = cap;
  }
  return value;
}

bool ends_in_a_number(std::string_view domain) {
  const auto parts = split_parts(domain);
  const auto last = parts.back();
  if (parts.size() == 1 && domain.ends_with('.') && last.empty()) return false;
  if (!last.empty()) {
    bool digits = true;
    for (const char c : last) digits = digits && is_ascii_digit(c);
    if (digits) return true;
  }
  return parse_ipv4_number(last).has_value();
}

std::expected<std::uint32_t, std::string> parse_ipv4(std::string_view domain) {
  const auto parts = split_parts(domain);
  if (parts.size() > 4) return std::unexpected("IPv4 address with more than four parts");
  std::vector<std::uint64_t> numbers;
  for (const auto part : parts) {
    const auto n = parse_ipv4_number(part);
    if (!n) return std::unexpected("IPv4 part is not a number");
    numbers.push_back(*n);
  }
  for (std::size_t i = 0; i + 1 < numbers.size(); ++i) {
    if (numbers[i] > 255) return std::unexpected("IPv4 part out of range");
  }
  const std::uint64_t limit = std::uint64_t{1} << (8 * (5 - numbers.size()));
  if (numbers.back() >= limit) return std::unexpected("IPv4 address out of range");
  std::uint64_t address = numbers.back();
  for (std::size_t i = 0; i + 1 < numbers.size(); ++i) address += numbers[i] << (8 * (3 - i));
  return static_cast<std::uint32_t>(address);
}

std::string serialize_ipv4(std::uint32_t address) {
  std::string out;
  for (int shift = 24; shift >= 0; shift -= 8) {
    out += std::to_string((address >> shift) & 0xFF);
    if (shift) out += '.';
  }
  return out;
}

}  // namespace orvak::url::detail
