// The sign-in jobs with everything real: the keyring of run-with-keyring, a local HTTPS sign-in
// service, the device lock in a fresh directory.
#include "orvak/signin/jobs.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "orvak/signin/record.hpp"
#include "orvak/signin/vault.hpp"
#include "orvak/test/mock_signin_service.hpp"
#include "signin_fixture.hpp"

using namespace orvak::signin;
using orvak::test::json_reply;
using orvak::test::MockReply;
using orvak::test::session_reply;
using orvak::test::ticket_reply;

namespace {

const std::string refresh = "refresh-0123456789abcdef";

class JobsTest : public orvak::test::SigninFixture {};

TEST_F(JobsTest, MintStoresTheGrantedRecordAndSendsTheTokenAsGiven) {
  server_.set_reply("/api/sso/ticket", ticket_reply("ticket-0123456789-1"));
  server_.set_reply("/api/sso/client-session", session_reply("u_7", "access-new", refresh));
  const std::int64_t before = now_ms();

  const auto result = signin_mint_job(context(), " token-with-a-leading-space");
  ASSERT_TRUE(result) << result.error();
  EXPECT_TRUE(*result);

  const auto ticket = server_.requests_to("/api/sso/ticket");
  ASSERT_EQ(ticket.size(), 1u);
  EXPECT_EQ(ticket[0].header("Authorization"), "Bearer  token-with-a-leading-space");
  const auto session = server_.requests_to("/api/sso/client-session");
  ASSERT_EQ(session.size(), 1u);
  EXPECT_EQ(session[0].body, R"({"ticket":"ticket-0123456789-1"})");

  const auto stored = parse_stored_record();
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->user_id(), "u_7");
  EXPECT_EQ(stored->refresh_token(), refresh);
  EXPECT_GE(stored->updated_at(), before);
  EXPECT_EQ(raw_secret(), R"({"v":1,"user_id":"u_7","refresh_token":")" + refresh +
                              R"(","updated_at":)" + std::to_string(stored->updated_at()) + "}");
  EXPECT_FALSE(lock_file_exists());
}

TEST_F(JobsTest, ShareExchangesTheTicketAsGiven) {
  server_.set_reply("/api/sso/client-session", session_reply("u_8", "a", refresh));
  const auto result = signin_adopt_job(context(), "tk-page");
  ASSERT_TRUE(result) << result.error();
  EXPECT_TRUE(server_.requests_to("/api/sso/ticket").empty());
  const auto session = server_.requests_to("/api/sso/client-session");
  ASSERT_EQ(session.size(), 1u);
  EXPECT_EQ(session[0].body, R"({"ticket":"tk-page"})");
  ASSERT_TRUE(parse_stored_record());
  EXPECT_EQ(parse_stored_record()->user_id(), "u_8");
}

TEST_F(JobsTest, BlankArgumentsFailWithoutLockOrRequest) {
  hold_lock_forever();  // a blank argument must fail before the lock is even tried
  const auto mint = signin_mint_job(context(), " \t\u3000");
  const auto adopt = signin_adopt_job(context(), "");
  ASSERT_FALSE(mint);
  EXPECT_EQ(mint.error(), "bad-token");
  ASSERT_FALSE(adopt);
  EXPECT_EQ(adopt.error(), "bad-ticket");
  EXPECT_TRUE(server_.requests().empty());
}

TEST_F(JobsTest, ServiceFailuresMapToTheirCodesAndStoreNothing) {
  struct Case {
    const char* name;
    MockReply ticket;
    std::string expected;
  };
  const Case cases[] = {
      {"401 refused", json_reply("{}", 401), "refused"},
      {"403 refused", json_reply("{}", 403), "refused"},
      {"500 unavailable", json_reply("{}", 500), "unavailable"},
      {"429 unavailable", json_reply("{}", 429), "unavailable"},
      {"not JSON", json_reply("<html>", 200), "bad-reply"},
  };
  for (const auto& c : cases) {
    server_.set_reply("/api/sso/ticket", c.ticket);
    const auto result = signin_mint_job(context(), "access");
    ASSERT_FALSE(result) << c.name;
    EXPECT_EQ(result.error(), c.expected) << c.name;
    EXPECT_EQ(raw_secret(), "<none>") << c.name;
    EXPECT_FALSE(lock_file_exists()) << c.name;
  }
}

TEST_F(JobsTest, AShortGrantedRefreshTokenIsNoVaultAndStoresNothing) {
  server_.set_reply("/api/sso/ticket", ticket_reply("ticket-0123456789"));
  server_.set_reply("/api/sso/client-session", session_reply("u_1", "a", "fifteen-bytes-x"));
  const auto result = signin_mint_job(context(), "access");
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), "no-vault");
  EXPECT_EQ(raw_secret(), "<none>");
}

TEST_F(JobsTest, AFreshLockHeldElsewhereIsBusy) {
  hold_lock_forever();
  const auto mint = signin_mint_job(context(), "access");
  const auto forget = signin_forget_job(context());
  ASSERT_FALSE(mint);
  EXPECT_EQ(mint.error(), "busy");
  ASSERT_FALSE(forget);
  EXPECT_EQ(forget.error(), "busy");
  EXPECT_TRUE(server_.requests().empty());
}

TEST_F(JobsTest, ForgetTellsWhetherARecordWasRemoved) {
  server_.set_reply("/api/auth/logout", json_reply("{}"));
  testing::internal::CaptureStderr();
  const auto none = signin_forget_job(context());
  store_record("u_1", refresh);
  const auto some = signin_forget_job(context());
  const std::string log = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(none && some);
  EXPECT_FALSE(*none);
  EXPECT_TRUE(*some);
  EXPECT_EQ(raw_secret(), "<none>");
  EXPECT_EQ(log, "[orvak-signin] forget: no record\n[orvak-signin] forget: record removed\n");
}

TEST_F(JobsTest, EveryJobLogsOneLineAndNeverASecret) {
  server_.set_reply("/api/sso/ticket", ticket_reply("ticket-0123456789-secret"));
  server_.set_reply("/api/sso/client-session", session_reply("u_1", "a", refresh));
  testing::internal::CaptureStderr();
  (void)signin_mint_job(context(), "access-secret");
  (void)signin_mint_job(context(), "  ");
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(log, "[orvak-signin] mint: shared record written\n[orvak-signin] mint: bad-token\n");
}

}  // namespace
