#include "orvak/app/startup.hpp"

#include <cstdlib>

namespace orvak::app {

void apply_webkit_defaults() {
  // setenv without overwrite leaves a variable that is present, even empty, as it is.
  ::setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", 0);
  ::setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", 0);
}

std::optional<SigninMode> find_signin_mode(const std::vector<std::string_view>& arguments) {
  bool signout = false;
  for (const auto argument : arguments) {
    if (argument == signin_state_switch) return SigninMode::state;
    if (argument == signout_switch) signout = true;
  }
  if (signout) return SigninMode::signout;
  return std::nullopt;
}

}  // namespace orvak::app
