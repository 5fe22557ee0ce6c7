// The switch of the whole shared sign-in: the environment variable ORVAK_SHARED_SIGNIN.
#pragma once

#include <optional>
#include <string_view>

namespace orvak::signin {

inline constexpr const char* shared_signin_variable = "ORVAK_SHARED_SIGNIN";

// `value` is the variable's raw value, or nothing when it is unset. Unset or not UTF-8: on.
// Only a value that is exactly "0" once trimmed of Unicode white space switches it off.
bool shared_signin_enabled_for(std::optional<std::string_view> value);

// Reads the environment afresh at every call, so a test or a user can flip it at any time.
bool shared_signin_enabled();

}  // namespace orvak::signin
