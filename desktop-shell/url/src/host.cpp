/*
 * Turns the host text of a URL into its kind and serialized form. parse_host tries brackets first,
 * then the opaque flag, and sends what is left through domain-to-ASCII, whose result may still
 * prove to be an IPv4 address. Each step's error text is passed up unchanged, and no state
 * outlives a call.
 */
#include "host.hpp"

#include "percent_encode.hpp"
#include "utf8.hpp"

namespace orvak::url::detail {
namespace {

bool is_forbidden_host_code_point(char c) {
  // The explicit length keeps the leading NUL in the set; a view built from the bare literal would
  // end there and be empty.
  static constexpr std::string_view forbidden = std::string_view("\0\t\n\r #/:<>?@[\\]^|", 17);
  return forbidden.find(c) != std::string_view::npos;
}

std::expected<Host, std::string> parse_opaque_host(std::string_view input) {
  for (const char c : input) {
    if (is_forbidden_host_code_point(c)) {
      return std::unexpected("forbidden code point in opaque host");
    }
  }
  Host host{HostKind::opaque, {}};
  append_encoded(host.text, input, EncodeSet::c0_control);
  return host;
}

}  // namespace

std::expected<Host, std::string> parse_host(std::string_view input, bool is_opaque) {
  if (input.starts_with('[')) {
    if (!input.ends_with(']') || input.size() < 2) return std::unexpected("unclosed IPv6 address");
    auto address = parse_ipv6(input.substr(1, input.size() - 2));
    if (!address) return std::unexpected(address.error());
    return Host{HostKind::ipv6, "[" + serialize_ipv6(*address) + "]"};
  }
  if (is_opaque) return parse_opaque_host(input);
  // "Let domain be the result of running UTF-8 decode without BOM on the percent-decoding of
  // input." Most hosts have nothing to decode or repair and are used as they are.
  std::string decoded, repaired;
  std::string_view domain = input;
  // Decoding comes before the UTF-8 check because an escape such as %FF can yield invalid bytes.
  // The view then points into the outer string, which must outlive it.
  if (domain.find('%') != std::string_view::npos) domain = decoded = percent_decode(domain);
  if (!is_valid_utf8(domain)) domain = repaired = to_valid_utf8(domain);
  auto ascii = domain_to_ascii(domain);
  if (!ascii) return std::unexpected(ascii.error());
  if (ends_in_a_number(*ascii)) {
    const auto address = parse_ipv4(*ascii);
    if (!address) return std::unexpected(address.error());
    return Host{HostKind::ipv4, serialize_ipv4(*address)};
  }
  return Host{HostKind::domain, std::move(*ascii)};
}

}  // namespace orvak::url::detail
