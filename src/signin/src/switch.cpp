#include "orvak/signin/switch.hpp"

#include <cstdlib>

#include "orvak/signin/text.hpp"

namespace orvak::signin {

bool shared_signin_enabled_for(std::optional<std::string_view> value) {
  if (!value || !is_valid_utf8(*value)) return true;
  return trim_unicode_whitespace(*value) != "0";
}

bool shared_signin_enabled() {
  const char* value = std::getenv(shared_signin_variable);
  return shared_signin_enabled_for(value ? std::optional<std::string_view>(value) : std::nullopt);
}

}  // namespace orvak::signin
