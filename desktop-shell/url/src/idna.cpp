// Domain to ASCII: UTS 46 ToASCII with CheckHyphens false, CheckBidi true, CheckJoiners true,
// UseSTD3ASCIIRules false, Transitional false and VerifyDnsLength false, then the check for
// forbidden domain code points.
//
// ASCII labels are mapped here (UTS 46 maps ASCII by lower-casing it; with the STD3 rules off
// every ASCII code point is valid), and so are labels of ASCII letters, digits and the letters
// of Latin-1, so libidn2 sees only the labels that need Unicode tables.
// libidn2 applies IDNA2008's stricter validity per label (it refuses symbols such as emoji and
// "--" in the third and fourth positions); the conformance test lists the cases this changes.
#include <idn2.h>

#include <array>
#include <cstdlib>
#include <memory>

#include "host.hpp"
#include "percent_encode.hpp"
#include "utf8.hpp"

namespace orvak::url::detail {
namespace {

struct IdnFree {
  void operator()(std::uint8_t* p) const { idn2_free(p); }
};

bool is_ascii(std::string_view s) {
  for (const char c : s) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

bool starts_with_ace_prefix(std::string_view label) {
  return label.size() >= 4 && ascii_lower(label[0]) == 'x' && ascii_lower(label[1]) == 'n' &&
         label[2] == '-' && label[3] == '-';
}

constexpr std::array<bool, 256> forbidden_domain_code_points = [] {
  std::array<bool, 256> t{};
  for (int c = 0; c <= 0x1F; ++c) t[c] = true;
  for (const char c : std::string_view(" #%/:<>?@[\\]^|\x7F"))
    t[static_cast<unsigned char>(c)] = true;
  return t;
}();

bool is_forbidden_domain_code_point(unsigned char c) {
  return forbidden_domain_code_points[c];
}

// UTS 46 maps the ideographic full stop and its full-width and half-width forms to ".".
std::size_t label_separator_at(std::string_view s, std::size_t i) {
  if (s[i] == '.') return 1;
  if (s[i] != '\xE3' && s[i] != '\xEF') return 0;
  static constexpr std::string_view dots[] = {"\xE3\x80\x82", "\xEF\xBC\x8E", "\xEF\xBD\xA1"};
  for (const auto dot : dots) {
    if (s.substr(i).starts_with(dot)) return dot.size();
  }
  return 0;
}

// An "xn--" label must decode to a non-empty, non-ASCII label that is itself valid: mapping
// and encoding the decoded label gives the label back.
std::expected<void, std::string> check_ace_label(const std::string& label) {
  const auto decoded = punycode_decode(std::string_view(label).substr(4));
  if (!decoded) return std::unexpected("IDNA: invalid punycode");
  bool ascii_only = true;
  for (const char32_t cp : *decoded) ascii_only = ascii_only && cp < 0x80;
  if (ascii_only) return std::unexpected("IDNA: punycode label decodes to ASCII");
  std::string unicode;
  for (const char32_t cp : *decoded) append_utf8(unicode, cp);
  const auto again = idna_lookup_label(unicode);
  if (!again) return std::unexpected(again.error());
  if (*again != label) return std::unexpected("IDNA: punycode label is not in canonical form");
  return {};
}

std::expected<std::string, std::string> map_label(std::string_view label) {
  // A NUL is forbidden in any host; libidn2 must not take it for the end of the label.
  if (label.find('\0') != std::string_view::npos) return std::unexpected("NUL in host");
  if (is_ascii(label)) {
    std::string lowered(label);
    for (char& c : lowered) c = ascii_lower(c);
    if (starts_with_ace_prefix(lowered)) {
      if (auto ok = check_ace_label(lowered); !ok) return std::unexpected(ok.error());
    }
    return lowered;
  }
  if (auto simple = latin1_label_to_ascii(label)) return std::move(*simple);
  return idna_lookup_label(label);
}

std::expected<std::string, std::string> check_forbidden(std::string result) {
  if (result.empty()) return std::unexpected("empty host");
  for (const char c : result) {
    if (is_forbidden_domain_code_point(static_cast<unsigned char>(c))) {
      return std::unexpected("forbidden code point in host");
    }
  }
  return result;
}

}  // namespace

std::expected<std::string, std::string> idna_lookup_label(std::string_view label) {
  const std::string text(label);
  std::uint8_t* raw = nullptr;
  const int rc = idn2_lookup_u8(reinterpret_cast<const std::uint8_t*>(text.c_str()), &raw,
                                IDN2_NONTRANSITIONAL);
  const std::unique_ptr<std::uint8_t, IdnFree> owned(raw);
  if (rc != IDN2_OK || raw == nullptr) {
    return std::unexpected(std::string("IDNA: ") + idn2_strerror_name(rc));
  }
  return std::string(reinterpret_cast<const char*>(raw));
}

std::optional<std::string> latin1_label_to_ascii(std::string_view label) {
  std::array<char32_t, 63> code_points;
  std::size_t count = 0;
  bool latin1 = false;
  for (std::size_t i = 0; i < label.size(); ++i) {
    if (count == code_points.size()) return std::nullopt;
    const auto byte = static_cast<unsigned char>(label[i]);
    if (is_ascii_alnum(byte)) {
      code_points[count++] = static_cast<unsigned char>(ascii_lower(label[i]));
      continue;
    }
    // U+00C0 to U+00FF are 0xC3 and a continuation byte in UTF-8.
    if (byte != 0xC3 || i + 1 == label.size()) return std::nullopt;
    const auto next = static_cast<unsigned char>(label[++i]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    const char32_t cp = 0xC0 + (next & 0x3F);
    if (cp == U'\u00D7' || cp == U'\u00F7') return std::nullopt;  // × and ÷ are disallowed
    code_points[count++] = cp <= 0xDE ? cp + 0x20 : cp;
    latin1 = true;
  }
  if (!latin1) return std::nullopt;
  auto encoded = punycode_encode(std::u32string_view(code_points.data(), count));
  if (!encoded) return std::nullopt;
  return "xn--" + *encoded;
}

std::expected<std::string, std::string> domain_to_ascii(std::string_view domain) {
  // An ASCII domain is only lower-cased: its "xn--" labels are taken as they are, valid
  // Punycode or not, as the engines do.
  if (is_ascii(domain)) {
    std::string lowered(domain);
    for (char& c : lowered) c = ascii_lower(c);
    return check_forbidden(std::move(lowered));
  }
  std::string result;
  result.reserve(domain.size());
  std::size_t start = 0;
  for (std::size_t i = 0;; ++i) {
    const std::size_t sep = i < domain.size() ? label_separator_at(domain, i) : 0;
    if (i < domain.size() && sep == 0) continue;
    auto label = map_label(domain.substr(start, i - start));
    if (!label) return std::unexpected(label.error());
    result += *label;
    if (i >= domain.size()) break;
    result += '.';
    i += sep - 1;
    start = i + 1;
  }
  return check_forbidden(std::move(result));
}

}  // namespace orvak::url::detail
