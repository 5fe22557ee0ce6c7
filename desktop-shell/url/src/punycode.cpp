// Punycode (RFC 3492): decoding checks "xn--" labels the way UTS 46 does; encoding makes the
// ASCII form of labels that need no Unicode tables.
#include <limits>

#include "host.hpp"

namespace orvak::url::detail {
namespace {

constexpr std::uint32_t base = 36, tmin = 1, tmax = 26, skew = 38, damp = 700;
constexpr std::uint32_t initial_bias = 72, initial_n = 128;

// Computes the next bias from the delta just coded. `points` must be nonzero; both callers pass at
// least 1. The first delta is divided by 700 instead of 2: 745 over 6 points becomes 1, and the
// bias is 36 * 1 / 39 = 0.
std::uint32_t adapt(std::uint32_t delta, std::uint32_t points, bool first) {
  delta = first ? delta / damp : delta / 2;
  delta += delta / points;
  std::uint32_t k = 0;
  while (delta > ((base - tmin) * tmax) / 2) {
    delta /= base - tmin;
    k += base;
  }
  return k + (base - tmin + 1) * delta / (delta + skew);
}

// Letters of either case are 0 to 25 and '0' to '9' are 26 to 35; -1 makes the decoder refuse the
// input.
int digit_value(char c) {
  if (c >= '0' && c <= '9') return c - '0' + 26;
  if (c >= 'a' && c <= 'z') return c - 'a';
  if (c >= 'A' && c <= 'Z') return c - 'A';
  return -1;
}

char encode_digit(std::uint32_t d) {
  return static_cast<char>(d < 26 ? 'a' + d : '0' + (d - 26));
}

}  // namespace

// The result carries no "xn--". ASCII characters come first, so "bücher" gives "bcher-kva", and
// all-ASCII "abc" gives "abc-".
std::optional<std::string> punycode_encode(std::u32string_view input) {
  std::string output;
  for (const char32_t cp : input) {
    if (cp < 0x80) output += static_cast<char>(cp);
  }
  const auto basic = static_cast<std::uint32_t>(output.size());
  if (basic > 0) output += '-';
  constexpr auto max = std::numeric_limits<std::uint32_t>::max();
  std::uint32_t n = initial_n, delta = 0, bias = initial_bias, handled = basic;
  while (handled < input.size()) {
    std::uint32_t m = max;
    for (const char32_t cp : input) {
      if (cp >= n && cp < m) m = cp;
    }
    // Tested by division beforehand, because the product below could wrap.
    if (m - n > (max - delta) / (handled + 1)) return std::nullopt;
    delta += (m - n) * (handled + 1);
    n = m;
    for (const char32_t cp : input) {
      if (cp < n && ++delta == 0) return std::nullopt;
      if (cp != n) continue;
      std::uint32_t q = delta;
      for (std::uint32_t k = base;; k += base) {
        // The threshold stays within 1 to 26; `k - bias` is evaluated only when k exceeds the
        // bias, so it can't wrap.
        const std::uint32_t t = k <= bias ? tmin : (k >= bias + tmax ? tmax : k - bias);
        if (q < t) break;
        output += encode_digit(t + (q - t) % (base - t));
        q = (q - t) / (base - t);
      }
      output += encode_digit(q);
      bias = adapt(delta, handled + 1, handled == basic);
      delta = 0;
      ++handled;
    }
    ++delta;
    ++n;
  }
  return output;
}

std::optional<std::u32string> punycode_decode(std::string_view input) {
  std::u32string output;
  // The last hyphen splits, since the literal part may hold hyphens itself; without one, the whole
  // input is digits.
  const auto delimiter = input.rfind('-');
  std::size_t in = 0;
  if (delimiter != std::string_view::npos) {
    for (std::size_t i = 0; i < delimiter; ++i) {
      if (static_cast<unsigned char>(input[i]) >= 0x80) return std::nullopt;
      output += static_cast<char32_t>(input[i]);
    }
    in = delimiter + 1;
  }
  constexpr auto max = std::numeric_limits<std::uint32_t>::max();
  std::uint32_t n = initial_n, i = 0, bias = initial_bias;
  while (in < input.size()) {
    const std::uint32_t old_i = i;
    std::uint32_t w = 1;
    for (std::uint32_t k = base;; k += base) {
      if (in >= input.size()) return std::nullopt;
      const int d = digit_value(input[in++]);
      if (d < 0) return std::nullopt;
      const auto digit = static_cast<std::uint32_t>(d);
      if (digit > (max - i) / w) return std::nullopt;
      i += digit * w;
      const std::uint32_t t = k <= bias ? tmin : (k >= bias + tmax ? tmax : k - bias);
      if (digit < t) break;
      if (w > max / (base - t)) return std::nullopt;
      w *= base - t;
    }
    const auto length = static_cast<std::uint32_t>(output.size() + 1);
    bias = adapt(i - old_i, length, old_i == 0);
    if (i / length > max - n) return std::nullopt;
    // `i` counts insertion slots across successive code points: for "bcher-kva", 745 / 6 raises n
    // by 124 to U+00FC, and the remainder 1 is its index, giving "bücher".
    n += i / length;
    i %= length;
    if (n > 0x10FFFF || (n >= 0xD800 && n <= 0xDFFF) || n < 0x80) return std::nullopt;
    output.insert(output.begin() + i, static_cast<char32_t>(n));
    // Stepping past the inserted character also keeps `i` above 0, so `old_i == 0` holds only for
    // the first delta, matching the encoder's `handled == basic`.
    ++i;
  }
  return output;
}

}  // namespace orvak::url::detail
