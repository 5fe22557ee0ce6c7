// The switch of the whole shared sign-in.
#include "orvak/signin/switch.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

namespace orvak::signin {
namespace {

// The value is trimmed of Unicode white space and then compared with "0". Anything else, "00",
// "false" and the empty text included, leaves sign-in on.
TEST(SharedSigninSwitch, OnlyATrimmedZeroSwitchesOff) {
  const struct {
    const char* name;
    std::optional<std::string_view> value;
    bool enabled;
  } cases[] = {
      {"unset", std::nullopt, true},
      {"0", "0", false},
      {"blank then 0", " 0", false},
      {"0 then newline", "0\n", false},
      {"unicode blanks",
       "\xE2\x80\x83"
       "0\xC2\xA0",
       false},
      {"00", "00", true},
      {"false", "false", true},
      {"empty", "", true},
      {"1", "1", true},
      {"not UTF-8", "0\xFF", true},
  };
  for (const auto& c : cases) EXPECT_EQ(shared_signin_enabled_for(c.value), c.enabled) << c.name;
}

TEST(SharedSigninSwitch, ReadsEnvironmentAtEveryCall) {
  // The last argument makes setenv replace a value already there. A switch that remembered its
  // first answer would fail at the next expectation.
  setenv("ORVAK_SHARED_SIGNIN", "0", 1);
  EXPECT_FALSE(shared_signin_enabled());
  setenv("ORVAK_SHARED_SIGNIN", "yes", 1);
  EXPECT_TRUE(shared_signin_enabled());
  // This also leaves the variable unset for tests that follow in the same process.
  unsetenv("ORVAK_SHARED_SIGNIN");
  EXPECT_TRUE(shared_signin_enabled());
}

}  // namespace
}  // namespace orvak::signin
