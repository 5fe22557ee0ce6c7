#include "orvak/app/startup.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

namespace orvak::app {
namespace {

TEST(WebkitDefaults, SetOnlyWhenAbsent) {
  unsetenv("WEBKIT_DISABLE_DMABUF_RENDERER");
  setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "", 1);
  apply_webkit_defaults();
  EXPECT_STREQ(std::getenv("WEBKIT_DISABLE_DMABUF_RENDERER"), "1");
  EXPECT_STREQ(std::getenv("WEBKIT_DISABLE_COMPOSITING_MODE"), "");
  setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "0", 1);
  apply_webkit_defaults();
  EXPECT_STREQ(std::getenv("WEBKIT_DISABLE_COMPOSITING_MODE"), "0");
}

}  // namespace
}  // namespace orvak::app
