// `orvak-dictionary --orvak-signin-state` on a machine where nothing of the sign-in exists yet:
// no sign-in directory, an empty keyring or no session bus at all.
#include <gtest/gtest.h>

#include "child_process.hpp"

TEST(FreshMachine, StatePrintsItsLine) {
  const auto result =
      orvak::test::run_child({ORVAK_CLI_DRIVER, "--orvak-signin-state"},
                             orvak::test::environment_with({{"ORVAK_SIGNIN_DIR", std::nullopt}}));
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.out, "shared sign-in: signed out\n");
  EXPECT_EQ(result.err, "");
}
