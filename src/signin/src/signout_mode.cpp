#include <string>

#include "cli_mode_bodies.hpp"
#include "orvak/signin/context.hpp"
#include "orvak/signin/signout.hpp"

namespace orvak::signin {

int run_signout_mode(std::FILE* out, std::FILE* err) {
  SigninContext context = make_signin_context();
  const auto result = signout_everywhere(context);
  if (!result) {
    const std::string line = "shared sign-in: sign-out failed (" +
                             std::string(signin_error_text(result.error())) + ")\n";
    std::fputs(line.c_str(), err);
    return 2;
  }
  std::fputs(*result ? "shared sign-in: signed out (record removed)\n"
                     : "shared sign-in: signed out (no record)\n",
             out);
  return 0;
}

}  // namespace orvak::signin
