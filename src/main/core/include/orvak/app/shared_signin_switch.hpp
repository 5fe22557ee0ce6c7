// The switch of the whole shared sign-in, ORVAK_SHARED_SIGNIN.
#pragma once

#include <optional>
#include <string_view>

namespace orvak::app {

inline constexpr const char* shared_signin_variable = "ORVAK_SHARED_SIGNIN";

// `value` is the variable's value, or nothing when it is unset or not valid UTF-8. Only a value
// that is exactly "0" once trimmed of white space switches the shared sign-in off.
bool shared_signin_enabled_for(std::optional<std::string_view> value);

// Reads the environment afresh at every call.
bool shared_signin_enabled();

}  // namespace orvak::app
