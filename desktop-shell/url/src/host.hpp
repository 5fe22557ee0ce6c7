// The host parser: IPv6 in brackets, opaque hosts of non-special URLs, and domains (through
// domain-to-ASCII) that may turn out to be IPv4 addresses.
#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "orvak/url/url.hpp"

namespace orvak::url::detail {

struct Host {
  HostKind kind = HostKind::none;
  std::string text;  // serialized: IPv6 in brackets, IPv4 dotted, domain or opaque as is
};

// The host parser with isOpaque set when the URL is not special.
std::expected<Host, std::string> parse_host(std::string_view input, bool is_opaque);

// IPv4: the number parser, "ends in a number" and the address parser.
std::optional<std::uint64_t> parse_ipv4_number(std::string_view part);
bool ends_in_a_number(std::string_view domain);
std::expected<std::uint32_t, std::string> parse_ipv4(std::string_view domain);
std::string serialize_ipv4(std::uint32_t address);

// IPv6: the text between the brackets.
using Ipv6Address = std::array<std::uint16_t, 8>;
std::expected<Ipv6Address, std::string> parse_ipv6(std::string_view input);
std::string serialize_ipv6(const Ipv6Address& address);  // without brackets

// Domain to ASCII with beStrict false, through UTS 46 (libidn2 for non-ASCII labels).
std::expected<std::string, std::string> domain_to_ascii(std::string_view domain);

// One non-ASCII label to its ASCII form through libidn2 (UTS 46, and IDNA2008's validity).
std::expected<std::string, std::string> idna_lookup_label(std::string_view label);
// The same without tables for a label of ASCII letters and digits and the Latin-1 letters
// U+00C0 to U+00FF but the signs × and ÷, at least one of them: lower-cased and
// Punycode-encoded. nullopt for every other label, hyphens included, which libidn2 judges by
// IDNA2008's rules.
std::optional<std::string> latin1_label_to_ascii(std::string_view label);

// Punycode (RFC 3492) decoding of the part of a label after "xn--"; nullopt when invalid.
std::optional<std::u32string> punycode_decode(std::string_view input);
// Punycode encoding of a label (without "xn--"); nullopt on overflow.
std::optional<std::string> punycode_encode(std::u32string_view input);

}  // namespace orvak::url::detail
