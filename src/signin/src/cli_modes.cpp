#include "orvak/signin/cli_modes.hpp"

#include <algorithm>
#include <cstdio>

#include "cli_mode_bodies.hpp"

namespace orvak::signin {
namespace {

constexpr std::string_view state_switch = "--orvak-signin-state";
constexpr std::string_view signout_switch = "--orvak-signout";

bool has_argument(std::span<const std::string> args, std::string_view wanted) {
  return std::any_of(args.begin(), args.end(), [&](const std::string& a) { return a == wanted; });
}

}  // namespace

CliMode choose_signin_cli_mode(std::span<const std::string> args) {
  if (has_argument(args, state_switch)) return CliMode::state;
  if (has_argument(args, signout_switch)) return CliMode::signout;
  return CliMode::none;
}

std::optional<int> run_signin_cli_mode(std::span<const std::string> args) {
  // Neither mode consults ORVAK_SHARED_SIGNIN: they act for the whole machine.
  int code = 0;
  switch (choose_signin_cli_mode(args)) {
    case CliMode::none:
      return std::nullopt;
    case CliMode::state:
      code = run_state_mode(stdout);
      break;
    case CliMode::signout:
      code = run_signout_mode(stdout, stderr);
      break;
  }
  std::fflush(stdout);
  std::fflush(stderr);
  return code;
}

}  // namespace orvak::signin
