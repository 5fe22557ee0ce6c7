#include "orvak/app/shared_signin_switch.hpp"

#include "orvak/app/text.hpp"

namespace orvak::app {

bool shared_signin_enabled_for(std::optional<std::string_view> value) {
  if (!value || !is_valid_utf8(*value)) return true;
  return trim_white_space(*value) != "0";
}

bool shared_signin_enabled() {
  const auto value = read_env_utf8(shared_signin_variable);
  return shared_signin_enabled_for(value ? std::optional<std::string_view>(*value) : std::nullopt);
}

}  // namespace orvak::app
