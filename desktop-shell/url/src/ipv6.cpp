// IPv6 addresses: eight 16-bit pieces, "::" compression, and a trailing dotted IPv4 part.
#include "host.hpp"
#include "percent_encode.hpp"

namespace orvak::url::detail {

// Fills pieces from the left as they are read and remembers where "::" stood; the pieces after it
// are moved to the right end once their number is known.
std::expected<Ipv6Address, std::string> parse_ipv6(std::string_view input) {
  Ipv6Address address{};
  std::size_t piece = 0;
  std::optional<std::size_t> compress;
  std::size_t p = 0;
  // Reading past the end gives -1, which lets the code look ahead without separate bounds checks.
  const auto at = [&](std::size_t i) -> int {
    return i < input.size() ? static_cast<unsigned char>(input[i]) : -1;
  };
  if (at(p) == ':') {
    if (at(p + 1) != ':') return std::unexpected("IPv6 address starts with a single colon");
    p += 2;
    // "::" stands for at least one zero piece, so one is skipped here, and compress holds the
    // index of the first piece after it.
    compress = ++piece;
  }
  while (at(p) != -1) {
    if (piece == 8) return std::unexpected("IPv6 address with too many pieces");
    // The colon that ends a piece is consumed below, so one found here is the second of a "::".
    if (at(p) == ':') {
      if (compress) return std::unexpected("IPv6 address with two compressions");
      ++p;
      compress = ++piece;
      continue;
    }
    unsigned value = 0;
    std::size_t length = 0;
    while (length < 4 && is_ascii_hex(at(p))) {
      value = value * 0x10 + static_cast<unsigned>(hex_value(at(p)));
      ++p;
      ++length;
    }
    if (at(p) == '.') {
      if (length == 0) return std::unexpected("IPv4 part of IPv6 address is empty");
      // The digits were read as hexadecimal; step back to read them again as decimal.
      p -= length;
      // The dotted part fills two pieces, so it can start at index 6 at the latest.
      if (piece > 6) return std::unexpected("IPv4 part of IPv6 address comes too late");
      int numbers_seen = 0;
      while (at(p) != -1) {
        int ipv4_piece = -1;
        if (numbers_seen > 0) {
          if (at(p) == '.' && numbers_seen < 4) {
            ++p;
          } else {
            return std::unexpected("invalid IPv4 part of IPv6 address");
          }
        }
        if (!is_ascii_digit(at(p))) return std::unexpected("invalid IPv4 part of IPv6 address");
        while (is_ascii_digit(at(p))) {
          const int number = at(p) - '0';
          if (ipv4_piece == -1) {
            ipv4_piece = number;
          } else if (ipv4_piece == 0) {
            return std::unexpected("IPv4 part of IPv6 address has a leading zero");
          } else {
            ipv4_piece = ipv4_piece * 10 + number;
          }
          if (ipv4_piece > 255) return std::unexpected("IPv4 part of IPv6 address out of range");
          ++p;
        }
        // Two decimal numbers share a piece, high byte first: 192.168 becomes 192 * 256 + 168, or
        // 0xC0A8.
        address[piece] = static_cast<std::uint16_t>(address[piece] * 0x100 + ipv4_piece);
        ++numbers_seen;
        if (numbers_seen == 2 || numbers_seen == 4) ++piece;
      }
      if (numbers_seen != 4) return std::unexpected("IPv4 part of IPv6 address too short");
      break;
    }
    if (at(p) == ':') {
      ++p;
      if (at(p) == -1) return std::unexpected("IPv6 address ends with a colon");
    } else if (at(p) != -1) {
      // A fifth hex digit also ends up here, since the loop above takes four at most.
      return std::unexpected("invalid character in IPv6 address");
    }
    address[piece] = static_cast<std::uint16_t>(value);
    ++piece;
  }
  if (compress) {
    // Moves the pieces read after "::" to the end, last one first, swapping them with zeros. For
    // "1::2", compress is 2 and piece is 3, so one swap takes the 2 from index 2 to index 7.
    std::size_t swaps = piece - *compress;
    piece = 7;
    while (piece != 0 && swaps > 0) {
      std::swap(address[piece], address[*compress + swaps - 1]);
      --piece;
      --swaps;
    }
  } else if (piece != 8) {
    return std::unexpected("IPv6 address too short");
  }
  return address;
}

std::string serialize_ipv6(const Ipv6Address& address) {
  // The first longest run of two or more zero pieces is compressed.
  std::optional<std::size_t> compress;
  // Starting at 1 leaves a single zero piece written out, and the strict comparison below keeps
  // the earlier of two equal runs.
  std::size_t best = 1;
  for (std::size_t i = 0; i < 8;) {
    std::size_t j = i;
    while (j < 8 && address[j] == 0) ++j;
    if (j - i > best) {
      best = j - i;
      compress = i;
    }
    i = j == i ? i + 1 : j;
  }
  static constexpr char hex[] = "0123456789abcdef";
  std::string out;
  bool ignore0 = false;
  for (std::size_t i = 0; i < 8; ++i) {
    if (ignore0 && address[i] == 0) continue;
    ignore0 = false;
    if (compress == i) {
      // After an earlier piece its own separator is already written, so one more colon completes
      // the "::".
      out += i == 0 ? "::" : ":";
      ignore0 = true;
      continue;
    }
    bool started = false;
    for (int shift = 12; shift >= 0; shift -= 4) {
      const unsigned digit = (address[i] >> shift) & 0xF;
      // Leading zero digits are dropped but the last digit is always written: 0x0db8 gives "db8"
      // and 0 gives "0".
      if (digit || started || shift == 0) {
        out += hex[digit];
        started = true;
      }
    }
    if (i != 7) out += ':';
  }
  return out;
}

}  // namespace orvak::url::detail
