/*
 * Covers the sign-in code around the network: judging an HTTP reply, naming errors, and building
 * the address that hands a session to the web. A reply is judged first by status, then by
 * completeness and JSON, with a limit on nesting. The address tests start with the percent encoder
 * and the return path cleaner and end with web_session_url, which puts an encoded ticket and path
 * into one query.
 */
#include "orvak/signin/net.hpp"

#include <gtest/gtest.h>

#include "orvak/signin/error.hpp"
#include "orvak/signin/handoff_address.hpp"
#include "orvak/signin/log.hpp"

using namespace orvak::signin;

TEST(ReadJsonReply, StatusAndBody) {
  struct Case {
    long status;
    std::string body;
    bool complete;
    std::optional<NetError> error;
  };
  // The status decides before the body is looked at: 403 with a cut-off body is still refused, and
  // 500 with good JSON is still unavailable. Only a 2xx reply can be a bad_reply, and a body
  // marked incomplete is one even when its text happens to parse.
  const Case cases[] = {
      {401, "{}", true, NetError::refused},
      {403, "", false, NetError::refused},
      {402, "{}", true, NetError::unavailable},
      {404, "{}", true, NetError::unavailable},
      {429, "{}", true, NetError::unavailable},
      {500, "{}", true, NetError::unavailable},
      {503, "{}", true, NetError::unavailable},
      {302, "{}", true, NetError::unavailable},
      {204, "", true, NetError::bad_reply},
      {200, "<html>", true, NetError::bad_reply},
      {200, R"({"a":1)", true, NetError::bad_reply},
      {200, R"({"a":1})", false, NetError::bad_reply},
      {200, R"({"a":1})", true, std::nullopt},
      {201, "[1,2]", true, std::nullopt},
      {299, "null", true, std::nullopt},
  };
  for (const auto& c : cases) {
    HttpResponse response{c.status, SecretString(c.body), c.complete};
    const auto reply = read_json_reply(std::move(response));
    if (c.error) {
      ASSERT_FALSE(reply) << c.status << ' ' << c.body;
      EXPECT_EQ(reply.error(), *c.error) << c.status << ' ' << c.body;
    } else {
      EXPECT_TRUE(reply) << c.status << ' ' << c.body;
    }
  }
}

// Nothing that reads or wipes a reply may follow its depth down the stack.
TEST(ReadJsonReply, NestingDeeperThanTheLimitIsABadReply) {
  const auto arrays = [](std::size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
  };
  // For depth 2 this gives {"token":"t","0":{"token":"t","1":1}}. The string at each level means
  // that there is text to wipe at every depth, not just brackets.
  const auto objects = [](std::size_t depth) {
    std::string text;
    for (std::size_t i = 0; i < depth; ++i) text += R"({"token":"t",")" + std::to_string(i) + "\":";
    text += "1";
    return text + std::string(depth, '}');
  };
  struct Case {
    const char* name;
    std::string body;
    bool ok;
  };
  // The limit itself is allowed and one more is not. The 200,000 rows would exhaust the stack of a
  // reader that recursed once per level, and the last row shows that one deep member spoils a
  // reply whose other members are fine.
  const Case cases[] = {
      {"arrays at the limit", arrays(max_reply_depth), true},
      {"arrays one deeper", arrays(max_reply_depth + 1), false},
      {"objects with strings at the limit", objects(max_reply_depth), true},
      {"objects with strings one deeper", objects(max_reply_depth + 1), false},
      {"200,000 arrays", arrays(200'000), false},
      {"200,000 arrays, cut off", std::string(200'000, '['), false},
      {"a valid reply with a deep member",
       R"({"ticket":"T0123456789abcde","x":)" + arrays(200'000) + "}", false},
  };
  for (const auto& c : cases) {
    const auto reply = read_json_reply(HttpResponse{200, SecretString(c.body), true});
    EXPECT_EQ(reply.has_value(), c.ok) << c.name;
    if (!reply) {
      EXPECT_EQ(reply.error(), NetError::bad_reply) << c.name;
    }
  }
}

TEST(ReadJsonReply, ValueAsTheLibraryParsesIt) {
  // The library's own parse is the reference, so values must survive the depth check unchanged.
  // The bodies include the largest unsigned 64-bit number and a repeated key, for which the
  // library keeps the last value.
  for (const std::string body :
       {R"({"a":[1,{"b":"x\u00e9"}],"c":null,"d":-2,"e":1.5,"f":true})", R"([[],{},[[1]],"s"])",
        R"("text")", "18446744073709551615", R"({"k":1,"k":2})"}) {
    const auto reply = read_json_reply(HttpResponse{200, SecretString(body), true});
    ASSERT_TRUE(reply) << body;
    EXPECT_EQ(reply->value(), nlohmann::json::parse(body)) << body;
  }
}

TEST(SigninErrors, TextsAndNetMapping) {
  EXPECT_EQ(signin_error_text(signin_error_from(NetError::refused)), "refused");
  EXPECT_EQ(signin_error_text(signin_error_from(NetError::unavailable)), "unavailable");
  EXPECT_EQ(signin_error_text(signin_error_from(NetError::bad_reply)), "bad-reply");
  EXPECT_EQ(signin_error_text(SigninError::busy), "busy");
  EXPECT_EQ(signin_error_text(SigninError::no_vault), "no-vault");
  EXPECT_EQ(signin_error_text(SigninError::bad_token), "bad-token");
  EXPECT_EQ(signin_error_text(SigninError::bad_ticket), "bad-ticket");
  EXPECT_EQ(signin_log_line("mint: busy"), "[orvak-signin] mint: busy\n");
}

TEST(PercentEncode, Component) {
  // Encoding goes byte by byte with capital hex digits, so the two UTF-8 bytes of one accented
  // letter become two escapes. The NUL row needs its explicit length, or the string would be
  // empty.
  const std::pair<std::string, std::string> cases[] = {
      {"AZaz09-._~", "AZaz09-._~"},
      {"a b", "a%20b"},
      {"/", "%2F"},
      {"&=?#", "%26%3D%3F%23"},
      {"\xc3\xa9", "%C3%A9"},
      {std::string("\0", 1), "%00"},
      {"", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(percent_encode_component(in), out) << in;
}

TEST(SanitizeReturnPath, Table) {
  const std::pair<std::string, std::string> cases[] = {
      {"x://h", "/"},
      {"x://h?a=1", "/?a=1"},
      {"x://h#top", "/#top"},
      {"x://h//a//b", "/a//b"},
      {"x://h/p?q=1#f", "/p?q=1#f"},
      {"/p", "/p"},
      {"p/q", "/q"},
      {"", "/"},
      {"  x://h/p \n", "/p"},
      {"\xE3\x80\x80x://h/p\xC2\x85", "/p"},
      {"https://app.orvak.io/app/dictionary?standalone=1&sv=1.0.0.15",
       "/app/dictionary?standalone=1&sv=1.0.0.15"},
      {"//evil.example/x", "/evil.example/x"},
      {"x://h///", "/"},
      {"x://h?a=//b", "/?a=//b"},
      {"a://b://c/d", "/c/d"},  // only the first "://" goes
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(sanitize_return_path(in), out) << in;
}

TEST(WebSessionUrl, HandOffAddress) {
  // Both values are encoded as components. Left raw, the plus in the ticket could be read as a
  // blank, and a path holding "&" would split the query.
  EXPECT_EQ(web_session_url("https://app.orvak.io", "t/k+1", "/p?q=1"),
            "https://app.orvak.io/api/sso/session?ticket=t%2Fk%2B1&next=%2Fp%3Fq%3D1");
}
