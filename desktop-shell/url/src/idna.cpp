// Domain to ASCII: UTS 46 ToASCII with CheckHyphens false, CheckBidi true, CheckJoiners true,
// UseSTD3ASCIIRules false, Transitional false and VerifyDnsLength false, then the check for
// forbidden domain code points.
//
// ASCII labels are mapped here (UTS 46 maps ASCII by lower-casing it; with the STD3 rules off
// every ASCII code point is valid), so libidn2 sees only the labels that need Unicode tables.
// libidn2 applies IDNA2008's stricter validity per label (it refuses symbols such as emoji and
// "--" in the third and fourth positions); the conformance test lists the cases this changes.
#include <idn2.h>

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

bool is_forbidden_domain_code_point(unsigned char c) {
  static constexpr std::string_view forbidden_host = std::string_view("\0\t\n\r #/:<>?@[\\]^|", 17);
  return c <= 0x1F || c == '%' || c == 0x7F ||
         forbidden_host.find(static_cast<char>(c)) != std::string_view::npos;
}

// UTS 46 maps the ideographic full stop and its full-width and half-width forms to ".".
std::size_t label_separator_at(std::string_view s, std::size_t i) {
  if (s[i] == '.') return 1;
  static constexpr std::string_view dots[] = {"\xE3\x80\x82", "\xEF\xBC\x8E", "\xEF\xBD\xA1"};
  for (const auto dot : dots) {
    if (s.substr(i).starts_with(dot)) return dot.size();
  }
  return 0;
}

std::expected<std::string, std::string> lookup(const std::string& label) {
  std::uint8_t* raw = nullptr;
  const int rc = idn2_lookup_u8(reinterpret_cast<const std::uint8_t*>(label.c_str()), &raw,
                                IDN2_NONTRANSITIONAL);
  const std::unique_ptr<std::uint8_t, IdnFree> owned(raw);
  if (rc != IDN2_OK || raw == nullptr) {
    return std::unexpected(std::string("IDNA: ") + idn2_strerror_name(rc));
  }
  return std::string(reinterpret_cast<const char*>(raw));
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
  const auto again = lookup(unicode);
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
  return lookup(std::string(label));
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
