// The origin-pattern subset: which URLs each pattern admits, and which patterns are refused.
#include "orvak/url/pattern.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using orvak::url::UrlPattern;

// Rows fill this aggregate by position, so a field added or moved here shifts the meaning of every
// row in the table below.
struct MatchCase {
  const char* name;
  const char* pattern;
  const char* url;
  // False means that the URL parses but the pattern does not admit it; a URL that fails to parse
  // stops the test instead.
  bool matches;
};

const MatchCase match_cases[] = {
    {"literal host, default port", "https://app.orvak.io", "https://app.orvak.io/", true},
    {"literal host, any path query fragment", "https://app.orvak.io",
     "https://app.orvak.io/app/dictionary?standalone=1&sv=1.0.0.15#top", true},
    {"explicit 443 is the default port", "https://app.orvak.io", "https://app.orvak.io:443/x",
     true},
    {"another port", "https://app.orvak.io", "https://app.orvak.io:8443/", false},
    {"port 80 on https", "https://app.orvak.io", "https://app.orvak.io:80/", false},
    {"http is not https", "https://app.orvak.io", "http://app.orvak.io/", false},
    {"https pattern, wss URL", "https://app.orvak.io", "wss://app.orvak.io/", false},
    {"host case is normalised", "https://app.orvak.io", "https://APP.Orvak.IO/", true},
    {"pattern case is normalised", "HTTPS://App.ORVAK.io", "https://app.orvak.io/", true},
    {"other host", "https://app.orvak.io", "https://tolo.orvak.io/", false},
    {"suffix is not the host", "https://app.orvak.io", "https://app.orvak.io.evil.example/", false},
    {"prefix is not the host", "https://app.orvak.io", "https://xapp.orvak.io/", false},
    {"userinfo does not change the host", "https://app.orvak.io",
     "https://app.orvak.io@evil.example/", false},
    {"backslash is a slash", "https://app.orvak.io", "https:\\\\app.orvak.io\\x", true},
    {"trailing dot is another host", "https://app.orvak.io", "https://app.orvak.io./", false},
    {"wildcard, one subdomain", "https://*.orvak.io", "https://app.orvak.io/", true},
    {"wildcard, deeper subdomain", "https://*.orvak.io", "https://a.b.orvak.io/x?y#z", true},
    {"wildcard, bare domain", "https://*.orvak.io", "https://orvak.io/", false},
    {"wildcard, lookalike domain", "https://*.orvak.io", "https://evilorvak.io/", false},
    {"wildcard, suffix attack", "https://*.orvak.io", "https://app.orvak.io.evil.example/", false},
    {"wildcard, explicit 443", "https://*.orvak.io", "https://app.orvak.io:443/", true},
    {"wildcard, another port", "https://*.orvak.io", "https://app.orvak.io:444/", false},
    {"wildcard, http", "https://*.orvak.io", "http://app.orvak.io/", false},
    {"wildcard, host case", "https://*.orvak.io", "https://WWW.ORVAK.IO/", true},
    {"wildcard, percent-encoded host", "https://*.orvak.io", "https://app.orvak%2Eio/", true},
    {"wildcard in the middle", "https://app-*.orvak.io", "https://app-7.orvak.io/", true},
    {"wildcard in the middle, other", "https://app-*.orvak.io", "https://web-7.orvak.io/", false},
    {"internationalised literal", "https://bücher.example", "https://xn--bcher-kva.example/", true},
    {"path star written out", "https://app.orvak.io/*", "https://app.orvak.io/a/b", true},
    {"root path written out", "https://app.orvak.io/", "https://app.orvak.io/a", true},
    {"query and fragment written out", "https://app.orvak.io/?*#*", "https://app.orvak.io/?q",
     true},
    {"http default port", "http://localhost", "http://localhost:80/", true},
    {"http other port", "http://localhost", "http://localhost:8080/", false},
    {"IPv4 literal", "http://127.0.0.1", "http://0x7f.1/", true},
};

// One test walks the whole table, so each message carries the row's name. A failed ASSERT leaves
// the test and skips the remaining rows, while a failed EXPECT moves on to the next check.
TEST(UrlPattern, Matches) {
  for (const auto& c : match_cases) {
    const auto pattern = UrlPattern::compile(c.pattern);
    // Must come before the pattern is dereferenced below. The streamed error() is evaluated only
    // when the assertion fails, which is the only time there is an error to read.
    ASSERT_TRUE(pattern) << c.name << ": " << pattern.error();
    const auto url = orvak::url::parse(c.url);
    ASSERT_TRUE(url) << c.name << ": " << c.url;
    EXPECT_EQ(pattern->matches(*url), c.matches) << c.name << ": " << c.pattern << " vs " << c.url;
    EXPECT_EQ(pattern->text(), c.pattern) << c.name;
  }
}

// Outside the subset: compiling fails rather than admitting more or fewer pages.
TEST(UrlPattern, RefusesPatternsOutsideTheSubset) {
  const struct {
    const char* name;
    const char* pattern;
  } cases[] = {
      {"no scheme", "app.orvak.io"},
      {"wildcard scheme", "*://app.orvak.io"},
      {"scheme group", "http{s}?://app.orvak.io"},
      {"empty host", "https://"},
      {"explicit port", "https://app.orvak.io:8443"},
      {"wildcard port", "https://app.orvak.io:*"},
      {"credentials", "https://user@app.orvak.io"},
      {"path pattern", "https://app.orvak.io/app/*"},
      {"literal path", "https://app.orvak.io/app"},
      {"query pattern", "https://app.orvak.io/*?q=*"},
      {"fragment pattern", "https://app.orvak.io/*#top"},
      {"named group in host", "https://:sub.orvak.io"},
      {"regexp group in host", "https://(app|www).orvak.io"},
      {"escaped character in host", "https://app\\.orvak.io"},
      {"optional modifier after the path", "https://app.orvak.io/*?"},
      {"one-or-more modifier", "https://app+.orvak.io"},
      {"non-ASCII with wildcard", "https://*.bücher.example"},
      {"host that does not parse", "https://a b.example"},
      {"IPv6 literal", "https://[::1]"},
  };
  for (const auto& c : cases) {
    const auto pattern = UrlPattern::compile(c.pattern);
    EXPECT_FALSE(pattern) << c.name << ": " << c.pattern << " compiled";
    // EXPECT_FALSE does not leave the loop body, so a pattern that compiled by mistake still gets
    // here, and it has no error to read.
    if (!pattern) {
      // The message must quote the refused pattern exactly as given; the wording around it is
      // free.
      EXPECT_NE(pattern.error().find(c.pattern), std::string::npos) << c.name;
    }
  }
}

}  // namespace
