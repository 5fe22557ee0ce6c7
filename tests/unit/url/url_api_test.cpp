// The parts of the Url interface that the web getters do not show: host kinds, null versus
// empty query and fragment, the default port, and opaque paths.
#include <gtest/gtest.h>

#include "orvak/url/url.hpp"

namespace {

using orvak::url::HostKind;

struct ApiCase {
  const char* input;
  const char* scheme;
  std::optional<std::string_view> host;
  HostKind kind;
  std::optional<std::uint16_t> port;
  std::optional<std::uint16_t> port_or_default;
  const char* path;
  std::optional<std::string_view> query;
  std::optional<std::string_view> fragment;
  bool opaque_path;
};

// In the last row the "/." only stops the "//" after it from being read as the start of a host; it
// is not part of the path, which is "//not-a-host/".
const ApiCase api_cases[] = {
    {"HTTPS://App.Orvak.IO/x",
     "https",
     "app.orvak.io",
     HostKind::domain,
     {},
     443,
     "/x",
     {},
     {},
     false},
    {"https://h:443/?#", "https", "h", HostKind::domain, {}, 443, "/", "", "", false},
    {"https://h:8443/p?q=1#f", "https", "h", HostKind::domain, 8443, 8443, "/p", "q=1", "f", false},
    {"http://[0:0::1]:8080", "http", "[::1]", HostKind::ipv6, 8080, 8080, "/", {}, {}, false},
    {"http://0x7f.1", "http", "127.0.0.1", HostKind::ipv4, {}, 80, "/", {}, {}, false},
    {"foo://Host/a", "foo", "Host", HostKind::opaque, {}, {}, "/a", {}, {}, false},
    {"foo://", "foo", "", HostKind::empty, {}, {}, "", {}, {}, false},
    {"file:///etc/hosts", "file", "", HostKind::empty, {}, {}, "/etc/hosts", {}, {}, false},
    {"file://localhost/x", "file", "", HostKind::empty, {}, {}, "/x", {}, {}, false},
    {"mailto:a@b?subject=x", "mailto", {}, HostKind::none, {}, {}, "a@b", "subject=x", {}, true},
    {"web+demo:/.//not-a-host/",
     "web+demo",
     {},
     HostKind::none,
     {},
     {},
     "//not-a-host/",
     {},
     {},
     false},
};

TEST(UrlApi, Components) {
  for (const auto& c : api_cases) {
    const auto url = orvak::url::parse(c.input);
    // The checks below dereference the result, so a row that does not parse has to end the test
    // here.
    ASSERT_TRUE(url) << c.input;
    EXPECT_EQ(url->scheme(), c.scheme) << c.input;
    EXPECT_EQ(url->host(), c.host) << c.input;
    EXPECT_EQ(url->host_kind(), c.kind) << c.input;
    EXPECT_EQ(url->port(), c.port) << c.input;
    EXPECT_EQ(url->port_or_default(), c.port_or_default) << c.input;
    EXPECT_EQ(url->path(), c.path) << c.input;
    EXPECT_EQ(url->query(), c.query) << c.input;
    EXPECT_EQ(url->fragment(), c.fragment) << c.input;
    EXPECT_EQ(url->has_opaque_path(), c.opaque_path) << c.input;
  }
}

// The last "@" ends the credentials and the first ":" splits them, giving "us%65r" and "p@ss:w".
// Existing escapes stay undecoded, while the "@" and ":" inside the password are encoded as %40
// and %3A. The origin leaves the credentials out.
TEST(UrlApi, Credentials) {
  const auto url = orvak::url::parse("https://us%65r:p@ss:w@app.orvak.io/");
  ASSERT_TRUE(url);
  EXPECT_EQ(url->username(), "us%65r");
  EXPECT_EQ(url->password(), "p%40ss%3Aw");
  EXPECT_EQ(url->host(), "app.orvak.io");
  EXPECT_EQ(url->origin(), "https://app.orvak.io");
}

// Hosts that engines and naive checks read differently: the parser gives the host the engine
// navigates to.
TEST(UrlApi, HostAsTheEngineSeesIt) {
  const struct {
    const char* input;
    const char* host;
  } cases[] = {
      {"https://app.orvak.io\\@evil.example/", "app.orvak.io"},
      {"https://evil.example\\@app.orvak.io/", "evil.example"},
      {"https://app.orvak.io@evil.example/", "evil.example"},
      {"https://app.or\tvak.i\no/", "app.orvak.io"},
      {" \x01https://app.orvak.io/ ", "app.orvak.io"},
      {"https:app.orvak.io", "app.orvak.io"},
      {"https:/\\app.orvak.io", "app.orvak.io"},
      {"https://app%2Eorvak%2eio/", "app.orvak.io"},
      {"https://APP.ORVAK.IO./", "app.orvak.io."},
      {"https://ａｐｐ.orvak.io/", "app.orvak.io"},
      {"https://app。orvak。io/", "app.orvak.io"},
      {"https://bücher.orvak.io/", "xn--bcher-kva.orvak.io"},
      {"http://2130706433/", "127.0.0.1"},
      {"http://0177.0.0.1/", "127.0.0.1"},
  };
  for (const auto& c : cases) {
    const auto url = orvak::url::parse(c.input);
    ASSERT_TRUE(url) << c.input;
    EXPECT_EQ(url->host(), c.host) << c.input;
  }
}

// No base is passed, so the relative inputs "", "app.orvak.io" and "//h/p" must fail. Others go
// one past a limit: port 65536 against 65535, and 256 in the last part of an IPv4 address.
TEST(UrlApi, Failures) {
  for (const char* input :
       {"", "app.orvak.io", "https://", "https://a b/", "https://a%00b/", "http://1.2.3.256/",
        "http://[::1/", "https://h:65536/", "https://h:8a/", "https://@/", "//h/p"}) {
    const auto url = orvak::url::parse(input);
    EXPECT_FALSE(url) << input;
    // The expectation above does not stop the loop, so error() is read only when there is one.
    if (!url) {
      EXPECT_FALSE(url.error().what.empty()) << input;
    }
  }
}

}  // namespace
