/*
 * Checks how the address of a calling frame decides what kind of caller it is. caller_context
 * sorts the address into local, remote or unknown, and CallerCache gives the same answers through
 * context_of while the address changes between calls.
 */
#include "caller.hpp"

#include <gtest/gtest.h>

namespace orvak::shell::detail {
namespace {

using Kind = CallerContext::Kind;

TEST(CallerContext, FromTheFramesAddress) {
  struct Case {
    const char* url;
    Kind kind;
  } cases[] = {
      {"orvak://localhost/index.html", Kind::local},
      {"orvak://localhost/", Kind::local},
      {"ORVAK://localhost/index.html", Kind::local},
      {"orvak://elsewhere/index.html", Kind::unknown},
      {"orvak:index.html", Kind::unknown},
      {"https://app.example.test/app?x=1#f", Kind::remote},
      {"http://app.example.test/", Kind::remote},
      {"HTTPS://APP.example.test/", Kind::remote},
      {"about:blank", Kind::unknown},
      {"data:text/html,hi", Kind::unknown},
      {"file:///etc/passwd", Kind::unknown},
      {"blob:https://app.example.test/1234", Kind::unknown},
      {"", Kind::unknown},
      {"not a url", Kind::unknown},
  };
  // The scheme is matched without regard to case, and local also needs the host localhost. A blob
  // address stays unknown even though it wraps an https one.
  for (const auto& c : cases) {
    auto caller = caller_context(c.url);
    EXPECT_EQ(caller.kind, c.kind) << c.url;
    // Only a remote caller carries a parsed url, so the kind has to be checked before url is used.
    EXPECT_EQ(caller.url.has_value(), c.kind == Kind::remote) << c.url;
  }
  EXPECT_EQ(caller_context("HTTPS://APP.example.test/p").url->href(), "https://app.example.test/p");
}

// A page that navigates, or another page in the same window, calls with a new address: the
// cache must not answer with the old one.
TEST(CallerContext, TheCacheFollowsTheAddressText) {
  CallerCache cache;
  EXPECT_EQ(cache.context_of("orvak://localhost/index.html").kind, Kind::local);
  const auto& remote = cache.context_of("https://app.example.test/a");
  // Has to hold before url is dereferenced below.
  ASSERT_EQ(remote.kind, Kind::remote);
  EXPECT_EQ(remote.url->href(), "https://app.example.test/a");
  EXPECT_EQ(cache.context_of("https://app.example.test/b").url->href(),
            "https://app.example.test/b");
  EXPECT_EQ(cache.context_of("about:blank").kind, Kind::unknown);
  // Going back to the first address after others has to give local again.
  EXPECT_EQ(cache.context_of("orvak://localhost/index.html").kind, Kind::local);
}

}  // namespace
}  // namespace orvak::shell::detail
