// What the entry decides before the window shell starts.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace orvak::app {

// Sets WEBKIT_DISABLE_DMABUF_RENDERER and WEBKIT_DISABLE_COMPOSITING_MODE to "1", each only when
// it is absent from the environment; a present value, an empty one included, is kept.
void apply_webkit_defaults();

// The sign-in switches, each counted only as a whole argument at any position.
enum class SigninMode { state, signout };
inline constexpr std::string_view signin_state_switch = "--orvak-signin-state";
inline constexpr std::string_view signout_switch = "--orvak-signout";

// The mode the arguments ask for; the state mode wins when both switches are given.
std::optional<SigninMode> find_signin_mode(const std::vector<std::string_view>& arguments);

}  // namespace orvak::app
