/*
 * Checks which sign-in mode a program's arguments select, and that arguments selecting none also
 * make run_signin_cli_mode return no value.
 */
#include <gtest/gtest.h>

#include "orvak/signin/cli_modes.hpp"

using namespace orvak::signin;

TEST(CliModeChoice, SwitchPrecedence) {
  struct Case {
    std::vector<std::string> args;
    CliMode mode;
  };
  // A switch counts only when a whole argument equals it byte for byte, so "=1", capitals or a
  // stray blank give none. With both switches present state wins in either order, so position must
  // not decide.
  const Case cases[] = {
      {{"orvak-dictionary"}, CliMode::none},
      {{"orvak-dictionary", "--orvak-signin-state"}, CliMode::state},
      {{"orvak-dictionary", "--orvak-signout"}, CliMode::signout},
      {{"orvak-dictionary", "--orvak-signin-state", "--orvak-signout"}, CliMode::state},
      {{"orvak-dictionary", "--orvak-signout", "--orvak-signin-state"}, CliMode::state},
      {{"orvak-dictionary", "https://app.orvak.io/x", "--orvak-signout"}, CliMode::signout},
      {{"--orvak-signout"}, CliMode::signout},  // the program's name counts too
      {{"orvak-dictionary", "--orvak-signout=1"}, CliMode::none},
      {{"orvak-dictionary", "--ORVAK-SIGNOUT"}, CliMode::none},
      {{"orvak-dictionary", " --orvak-signout"}, CliMode::none},
      {{"orvak-dictionary", "--orvak-signin-state "}, CliMode::none},
      {{"orvak-dictionary", "--orvak-signin"}, CliMode::none},
      {{}, CliMode::none},
  };
  for (const auto& c : cases) {
    std::string joined;
    for (const auto& a : c.args) joined += "[" + a + "]";
    EXPECT_EQ(choose_signin_cli_mode(c.args), c.mode) << joined;
    // Rows with a real mode are only chosen here, not run.
    if (c.mode == CliMode::none) {
      EXPECT_EQ(run_signin_cli_mode(c.args), std::nullopt) << joined;
    }
  }
}
