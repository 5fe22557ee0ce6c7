#include "orvak/app/start_address.hpp"

#include "orvak/app/text.hpp"
#include "orvak/url/url.hpp"

namespace orvak::app {

namespace {

// The URL parser forgives white space and control characters before the scheme, but setup
// decides by the argument's first bytes whether it is a web address: both must agree.
bool begins_with_https_scheme(std::string_view text) {
  constexpr std::string_view scheme = "https:";
  if (text.size() < scheme.size()) return false;
  for (std::size_t i = 0; i < scheme.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != scheme[i]) return false;
  }
  return true;
}

}  // namespace

bool is_on_panel_host(std::string_view candidate, std::string_view panel_start_address) {
  // An argument that is not UTF-8 must never become the start address.
  if (!is_valid_utf8(candidate) || !begins_with_https_scheme(candidate)) return false;
  const auto parsed = url::parse(candidate);
  const auto panel = url::parse(panel_start_address);
  if (!parsed || !panel) return false;
  if (parsed->scheme() != "https") return false;
  const auto host = parsed->host();
  const auto panel_host = panel->host();
  return host && panel_host && *host == *panel_host;
}

std::string choose_start_address(std::optional<std::string_view> first_argument,
                                 std::string_view panel_start_address) {
  if (first_argument && is_on_panel_host(*first_argument, panel_start_address)) {
    return std::string(*first_argument);
  }
  return std::string(panel_start_address);
}

}  // namespace orvak::app
