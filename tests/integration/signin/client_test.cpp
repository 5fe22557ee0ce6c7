// The sign-in service client against a local HTTPS server with the test CA (SSL_CERT_FILE).
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "orvak/signin/net.hpp"
#include "orvak/test/mock_signin_service.hpp"

using namespace orvak::signin;
using namespace std::chrono_literals;
using orvak::test::json_reply;
using orvak::test::MockReply;
using orvak::test::MockSigninService;

namespace {

// Calls the client's request functions against a mock HTTPS service and checks the value or the
// NetError that comes back. A test sets a canned reply for a path, builds a client for the
// server's address, makes the call and, where it matters, looks at the requests the server
// recorded or at the time taken. The errors follow one scheme: 401 and 403 are refused, other
// error statuses and failed connections are unavailable, and a success status with an unusable
// body is a bad reply. The tests outside the fixture cover unreachable hosts and the built-in
// settings. This constant has 16 bytes, the shortest ticket the client accepts.
const std::string ticket16 = "T0123456789abcde";

class ClientTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server_.running()); }
  HttpClient client() { return build_signin_http_client(server_.base_address()); }
  MockSigninService server_;
};

// A loopback port that nobody listens on.
int closed_port() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port in addr is still 0, so the kernel picks a free one and getsockname() reads it back.
  // The socket never listens and is closed before the number is used, so a connection attempt is
  // refused at once.
  bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t length = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length);
  close(fd);
  return ntohs(addr.sin_port);
}

TEST_F(ClientTest, StatusesMapToNetErrors) {
  struct Case {
    MockReply reply;
    NetError error;
  };
  // The 401 reply carries a ticket that would be valid with status 200, so the status has to be
  // looked at before the body. The 204 reply counts as a success and fails only because its body
  // is empty.
  const Case cases[] = {
      {json_reply(R"({"ticket":"T0123456789abcde"})", 401), NetError::refused},
      {json_reply("{}", 403), NetError::refused},
      {json_reply("{}", 402), NetError::unavailable},
      {json_reply("{}", 404), NetError::unavailable},
      {json_reply("{}", 429), NetError::unavailable},
      {json_reply("{}", 500), NetError::unavailable},
      {json_reply("{}", 503), NetError::unavailable},
      {json_reply("", 204), NetError::bad_reply},
      {json_reply("<html>not json</html>", 200), NetError::bad_reply},
      {json_reply("[]", 200), NetError::bad_reply},
      {json_reply("null", 200), NetError::bad_reply},
  };
  auto c = client();
  for (const auto& [reply, error] : cases) {
    server_.set_reply("/api/sso/ticket", reply);
    const auto ticket = mint_ticket(c, "access");
    ASSERT_FALSE(ticket) << reply.status << ' ' << reply.body;
    EXPECT_EQ(ticket.error(), error) << reply.status << ' ' << reply.body;
  }
}

TEST_F(ClientTest, ClientSessionMembers) {
  struct Case {
    std::string body;
    bool ok;
  };
  // Unknown members are ignored and empty tokens pass, but the user id must be a string that is
  // not empty. In the eighth case the tokens sit inside the user object, where they do not count.
  const Case cases[] = {
      {R"({"user":{"id":"u1"},"token":"a","refreshToken":"r"})", true},
      {R"({"user":{"id":"u1","name":"x"},"token":"","refreshToken":"","more":1})", true},
      {R"({"user":{"id":""},"token":"a","refreshToken":"r"})", false},
      {R"({"user":{"id":"u1"},"token":5,"refreshToken":"r"})", false},
      {R"({"user":{"id":"u1"},"token":"a"})", false},
      {R"({"user":{"id":7},"token":"a","refreshToken":"r"})", false},
      {R"({"user":"u1","token":"a","refreshToken":"r"})", false},
      {R"({"user":{"id":"u1","token":"a","refreshToken":"r"}})", false},
      {R"([{"user":{"id":"u1"},"token":"a","refreshToken":"r"}])", false},
  };
  auto c = client();
  for (const auto& [body, ok] : cases) {
    server_.set_reply("/api/sso/client-session", json_reply(body));
    const auto grant = exchange_ticket_for_session(c, "ticket");
    EXPECT_EQ(grant.has_value(), ok) << body;
    // error() may be called only when there is no value, so a body that was wrongly accepted is
    // left to the expectation above.
    if (!ok && !grant) {
      EXPECT_EQ(grant.error(), NetError::bad_reply) << body;
    }
  }
  server_.set_reply("/api/sso/client-session", orvak::test::session_reply("u1", "acc", "ref"));
  const auto grant = exchange_ticket_for_session(c, "ticket");
  ASSERT_TRUE(grant);
  EXPECT_EQ(grant->user_id, "u1");
  EXPECT_EQ(grant->token, "acc");
  EXPECT_EQ(grant->refresh_token, "ref");
}

TEST_F(ClientTest, TicketAndRefreshMembers) {
  auto c = client();
  // The length limit lies between the first two cases. The third has 20 digits, enough by length,
  // but it is a number and not a string.
  const std::pair<std::string, bool> tickets[] = {
      {R"({"ticket":"T0123456789abcd"})", false},  // 15 bytes
      {R"({"ticket":"T0123456789abcde"})", true},  // 16 bytes
      {R"({"ticket":12345678901234567890})", false},
      {R"({"other":"T0123456789abcde"})", false},
  };
  for (const auto& [body, ok] : tickets) {
    server_.set_reply("/api/sso/ticket", json_reply(body));
    const auto ticket = mint_ticket(c, "access");
    EXPECT_EQ(ticket.has_value(), ok) << body;
    if (ticket) {
      EXPECT_EQ(*ticket, ticket16);
    }
  }
  // Both members must be present and be strings; an empty string is accepted, as it is for a
  // client session.
  const std::pair<std::string, bool> refreshes[] = {
      {R"({"token":"a","refreshToken":"r"})", true},
      {R"({"token":"","refreshToken":""})", true},
      {R"({"token":"a"})", false},
      {R"({"token":"a","refreshToken":5})", false},
      {R"({"refreshToken":"r"})", false},
  };
  for (const auto& [body, ok] : refreshes) {
    server_.set_reply("/api/auth/refresh", json_reply(body));
    const auto grant = send_refresh_request(c, "refresh-token-0123");
    EXPECT_EQ(grant.has_value(), ok) << body;
    if (!grant) {
      EXPECT_EQ(grant.error(), NetError::bad_reply) << body;
    }
  }
}

// A misbehaving or compromised service must not crash the program: the start-up hand-off reads
// the refresh reply on the main thread, before the window exists.
TEST_F(ClientTest, ADeeplyNestedReplyIsABadReply) {
  // 200000 nested arrays: a parser that calls itself for every level could run out of stack here.
  const std::string deep = std::string(200'000, '[') + std::string(200'000, ']');
  // The second body has all the members the three calls need and hides the nesting in an extra
  // one. It must be rejected as a whole, although the wanted values come first.
  for (const auto& body : {deep, R"({"token":"a","refreshToken":"r","ticket":"T0123456789abcde",)"
                                 R"("user":{"id":"u1"},"x":)" +
                                     deep + "}"}) {
    for (const char* path : {"/api/sso/ticket", "/api/sso/client-session", "/api/auth/refresh"}) {
      server_.set_reply(path, json_reply(body));
    }
    auto c = client();
    const auto ticket = mint_ticket(c, "access");
    const auto grant = exchange_ticket_for_session(c, "ticket");
    const auto refreshed = send_refresh_request(c, "refresh");
    // One check covers all three results, because the error() calls below are valid only if none
    // of them holds a value.
    ASSERT_FALSE(ticket || grant || refreshed) << body.substr(0, 80);
    EXPECT_EQ(ticket.error(), NetError::bad_reply);
    EXPECT_EQ(grant.error(), NetError::bad_reply);
    EXPECT_EQ(refreshed.error(), NetError::bad_reply);
  }
}

TEST_F(ClientTest, RequestsOnTheWireByteForByte) {
  server_.set_reply("/api/sso/ticket", orvak::test::ticket_reply(ticket16));
  server_.set_reply("/api/sso/client-session", orvak::test::session_reply("u1", "a", "r"));
  server_.set_reply("/api/auth/refresh", orvak::test::refresh_reply("a", "r"));
  // The logout is answered with an error, and the test looks only at the request that was sent.
  server_.set_reply("/api/auth/logout", json_reply("{}", 500));
  auto c = client();
  ASSERT_TRUE(mint_ticket(c, " acc.tok"));
  // The ticket holds a quote, a backslash and a letter outside ASCII. In the expected body the
  // first two are escaped and the letter stays as plain UTF-8.
  ASSERT_TRUE(exchange_ticket_for_session(c, "t\"i\\ck\u00e9t"));
  ASSERT_TRUE(send_refresh_request(c, "refresh/Token+="));
  send_logout_request(c, "refresh/Token+=");

  const auto got = server_.requests();
  // Has to stop the test on a mismatch, since the loop below uses the same index for the four
  // expected entries.
  ASSERT_EQ(got.size(), 4u);
  const std::pair<std::string, std::string> expected[] = {
      {"/api/sso/ticket", R"({"panel":"tolo-desktop"})"},
      {"/api/sso/client-session", "{\"ticket\":\"t\\\"i\\\\ck\u00e9t\"}"},
      {"/api/auth/refresh", R"({"refreshToken":"refresh/Token+="})"},
      {"/api/auth/logout", R"({"everywhere":true,"refreshToken":"refresh/Token+="})"},
  };
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].method, "POST");
    EXPECT_EQ(got[i].path, expected[i].first);
    EXPECT_EQ(got[i].body, expected[i].second);
    EXPECT_EQ(got[i].header("Content-Type"), "application/json");
    EXPECT_EQ(got[i].header("User-Agent"), "OrvakDesktop-Signin/0.1.0");
  }
  // The token passed in starts with a space, so two spaces follow "Bearer"; trimming it would
  // leave one.
  EXPECT_EQ(got[0].header("Authorization"), "Bearer  acc.tok") << "the token as passed";
  EXPECT_EQ(got[1].header("Authorization"), "");
}

TEST_F(ClientTest, HeaderUnsafeTokenNeverReachesTheWire) {
  server_.set_reply("/api/sso/ticket", orvak::test::ticket_reply(ticket16));
  auto c = client();
  // Line breaks could start a header of their own, and NUL and DEL are control characters too. The
  // explicit length 3 keeps the NUL inside the string, which would otherwise end after "a".
  for (const std::string& token : {std::string("a\r\nX-Evil: 1"), std::string("a\nb"),
                                   std::string("a\0b", 3), std::string("a\x7f")}) {
    const auto ticket = mint_ticket(c, token);
    ASSERT_FALSE(ticket);
    EXPECT_EQ(ticket.error(), NetError::unavailable);
  }
  // The error alone could also come from a failed exchange; the empty list shows that nothing was
  // sent.
  EXPECT_TRUE(server_.requests().empty());
}

TEST(ClientUnreachable, ClosedPortAndUntrustedCertificate) {
  auto nowhere = build_signin_http_client("https://127.0.0.1:" + std::to_string(closed_port()));
  const auto start = std::chrono::steady_clock::now();
  const auto ticket = mint_ticket(nowhere, "access");
  ASSERT_FALSE(ticket);
  EXPECT_EQ(ticket.error(), NetError::unavailable);
  // A refused connection has to be reported at once; 2 s is well below the connect limit of 4 s.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);

  // Without the test CA the server's certificate is not trusted.
  MockSigninService server;
  server.set_reply("/api/sso/ticket", orvak::test::ticket_reply(ticket16));
  // Copied into a string because setenv() may invalidate the pointer that getenv() returned.
  const std::string saved = std::getenv("SSL_CERT_FILE") ? std::getenv("SSL_CERT_FILE") : "";
  setenv("SSL_CERT_FILE", ORVAK_UNRELATED_CA, 1);
  auto untrusting = build_signin_http_client(server.base_address());
  // The variable is put back before the request is made, yet the request must still fail: the
  // client takes its CA file when it is built, not when it connects.
  setenv("SSL_CERT_FILE", saved.c_str(), 1);
  const auto refused = mint_ticket(untrusting, "access");
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), NetError::unavailable);
  auto trusting = build_signin_http_client(server.base_address());
  EXPECT_TRUE(mint_ticket(trusting, "access")) << "SSL_CERT_FILE is honoured";
}

// The two time-outs, one slow server each; both take about 8 s.
TEST_F(ClientTest, NoReplyHeadIsUnavailableAfterEightSeconds) {
  MockReply silent = orvak::test::ticket_reply(ticket16);
  // Far longer than the head limit of 8 s, so it is the client that ends the wait.
  silent.delay_head = 30s;
  server_.set_reply("/api/sso/ticket", silent);
  auto c = client();
  const auto start = std::chrono::steady_clock::now();
  const auto ticket = mint_ticket(c, "access");
  const auto took = std::chrono::steady_clock::now() - start;
  ASSERT_FALSE(ticket);
  EXPECT_EQ(ticket.error(), NetError::unavailable);
  EXPECT_GE(took, 7900ms);  // curl's timer and ours tick apart by a few ms
  EXPECT_LT(took, 9500ms);
}

TEST_F(ClientTest, StalledBodyIsBadReplyWithinTheBodyLimit) {
  MockReply stalled = orvak::test::ticket_reply(ticket16);
  // The expected total is 2 s for the head plus 8 s for the body, so about 10 s. If the body limit
  // ran from the request, the call would end after about 8 s and miss the lower bound.
  stalled.delay_head = 2s;  // the body limit counts from the head, not from the request
  stalled.stall_body = 30s;
  server_.set_reply("/api/sso/ticket", stalled);
  auto c = client();
  const auto start = std::chrono::steady_clock::now();
  const auto ticket = mint_ticket(c, "access");
  const auto took = std::chrono::steady_clock::now() - start;
  ASSERT_FALSE(ticket);
  // The head arrived with a success status, so the failure belongs to the reply and not to the
  // connection.
  EXPECT_EQ(ticket.error(), NetError::bad_reply);
  EXPECT_GE(took, 9900ms);
  EXPECT_LT(took, 11500ms);
}

// A listening socket whose queue is full drops further connection attempts unanswered, as a
// host that is switched off would.
TEST(ClientConnect, UnansweredConnectionIsUnavailableAfterFourSeconds) {
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(listen(listener, 0), 0);
  socklen_t length = sizeof addr;
  getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &length);
  std::vector<int> fillers;
  // Nobody accepts, so these connections fill the short queue. They are non-blocking because
  // connect() would otherwise hang the test itself as soon as the queue is full.
  for (int i = 0; i < 3; ++i) {
    fillers.push_back(socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0));
    connect(fillers.back(), reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  }
  // Gives the handshakes time to settle, so the queue is full before the client tries.
  std::this_thread::sleep_for(200ms);

  auto c = build_signin_http_client("https://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)));
  const auto start = std::chrono::steady_clock::now();
  const auto ticket = mint_ticket(c, "access");
  const auto took = std::chrono::steady_clock::now() - start;
  ASSERT_FALSE(ticket);
  EXPECT_EQ(ticket.error(), NetError::unavailable);
  EXPECT_GE(took, 3900ms);
  EXPECT_LT(took, 5500ms) << "the connect limit, not the 8 s of the reply head";
  // Closed only after the measurement, so that they occupy the queue while the client is waiting.
  for (const int fd : fillers) close(fd);
  close(listener);
}

TEST(ClientSettings, BuiltInValues) {
  // The timing tests above have these limits built into their bounds, so a changed limit needs new
  // bounds there as well.
  const auto s = signin_client_settings();
  EXPECT_EQ(s.user_agent, "OrvakDesktop-Signin/0.1.0");
  EXPECT_EQ(s.connect_timeout, 4s);
  EXPECT_EQ(s.head_timeout, 8s);
  EXPECT_EQ(s.body_timeout, 8s);
  const auto fallback = fallback_client_settings();
  // The fallback client sends no user agent of its own and has a single limit for the whole
  // exchange.
  EXPECT_FALSE(fallback.user_agent);
  EXPECT_EQ(fallback.total_timeout, 30s);
  EXPECT_TRUE(build_signin_http_client().usable());
}

}  // namespace
