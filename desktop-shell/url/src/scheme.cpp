/*
 * Looks schemes up in a small fixed table by exact comparison, so a scheme must be given in lower
 * case and without its colon.
 */
#include "scheme.hpp"

#include <array>

namespace orvak::url::detail {
namespace {

struct SpecialScheme {
  std::string_view name;
  // Empty for "file", which is special all the same, so a missing port does not mean an ordinary
  // scheme.
  std::optional<std::uint16_t> port;
};

constexpr std::array<SpecialScheme, 6> special_schemes = {{
    {"ftp", 21},
    {"file", std::nullopt},
    {"http", 80},
    {"https", 443},
    {"ws", 80},
    {"wss", 443},
}};

const SpecialScheme* find(std::string_view scheme) {
  for (const auto& s : special_schemes) {
    if (s.name == scheme) return &s;
  }
  return nullptr;
}

}  // namespace

bool is_special_scheme(std::string_view scheme) {
  return find(scheme) != nullptr;
}

std::optional<std::uint16_t> default_port(std::string_view scheme) {
  const auto* s = find(scheme);
  return s ? s->port : std::nullopt;
}

}  // namespace orvak::url::detail
