// The start-up hand-off against the keyring of run-with-keyring and a local sign-in service:
// every outcome, what each leaves in the secret store, and the address of a successful one.
#include "orvak/signin/handoff.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "orvak/signin/handoff_address.hpp"
#include "orvak/signin/watcher_stamp.hpp"
#include "signin_fixture.hpp"

using namespace orvak::signin;
using orvak::test::json_reply;
using orvak::test::MockReply;
using orvak::test::refresh_reply;
using orvak::test::ticket_reply;

namespace {

const std::string start = "https://app.orvak.test/app/dictionary?standalone=1&sv=1.0.0.15#top";
const std::string old_refresh = "old-refresh-0123456789";
const std::string new_refresh = "new-refresh-9876543210";

class HandoffTest : public orvak::test::SigninFixture {};

TEST_F(HandoffTest, OutcomesAndWhatTheyLeaveStored) {
  enum class Left { nothing, old_text, renewed };
  struct Case {
    const char* name;
    std::function<void()> arrange;
    MockReply refresh;
    MockReply ticket;
    StartOutcome outcome;
    Left left;
  };
  auto with_record = [this] { store_record("u_1", old_refresh); };
  const MockReply good_refresh = refresh_reply("access-new", new_refresh);
  const MockReply good_ticket = ticket_reply("ticket-0123456789");
  const Case cases[] = {
      {"no record", [] {}, good_refresh, good_ticket, StartOutcome::no_record, Left::nothing},
      {"refresh 401 removes the record", with_record, json_reply("{}", 401), good_ticket,
       StartOutcome::refused, Left::nothing},
      {"refresh 500 keeps it", with_record, json_reply("{}", 500), good_ticket,
       StartOutcome::offline, Left::old_text},
      {"reply without refreshToken", with_record, json_reply(R"({"token":"a"})"), good_ticket,
       StartOutcome::offline, Left::old_text},
      {"refreshToken a number", with_record, json_reply(R"({"token":"a","refreshToken":7})"),
       good_ticket, StartOutcome::offline, Left::old_text},
      {"short refresh token keeps the old record", with_record, refresh_reply("a", "short"),
       good_ticket, StartOutcome::no_vault, Left::old_text},
      {"ticket 403 removes the renewed record", with_record, good_refresh, json_reply("{}", 403),
       StartOutcome::refused, Left::nothing},
      {"ticket 502 keeps the renewed record", with_record, good_refresh, json_reply("{}", 502),
       StartOutcome::offline, Left::renewed},
  };
  for (const auto& c : cases) {
    (void)vault_remove_record(vault_ids());
    c.arrange();
    const std::string before = raw_secret();
    server_.set_reply("/api/auth/refresh", c.refresh);
    server_.set_reply("/api/sso/ticket", c.ticket);
    auto ctx = context();
    const auto result = run_start_handoff(ctx, start);
    ASSERT_FALSE(result) << c.name;
    EXPECT_EQ(result.error(), c.outcome) << c.name;
    EXPECT_FALSE(lock_file_exists()) << c.name;
    switch (c.left) {
      case Left::nothing:
        EXPECT_EQ(raw_secret(), "<none>") << c.name;
        break;
      case Left::old_text:
        EXPECT_EQ(raw_secret(), before) << c.name;
        break;
      case Left::renewed:
        ASSERT_TRUE(parse_stored_record()) << c.name;
        EXPECT_EQ(parse_stored_record()->refresh_token(), new_refresh) << c.name;
        EXPECT_EQ(parse_stored_record()->user_id(), "u_1") << c.name;
        break;
    }
  }
}

TEST_F(HandoffTest, AnInvalidStoredTextIsNoRecordAndStays) {
  store_raw(R"({"v":2,"user_id":"u","refresh_token":"x","updated_at":1})");
  auto ctx = context();
  const auto result = run_start_handoff(ctx, start);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), StartOutcome::no_record);
  EXPECT_EQ(raw_secret(), R"({"v":2,"user_id":"u","refresh_token":"x","updated_at":1})");
  EXPECT_TRUE(server_.requests().empty());
}

TEST_F(HandoffTest, AServiceThatIsDownIsOffline) {
  store_record("u_1", old_refresh);
  const std::string before = raw_secret();
  auto ctx = orvak::signin::make_signin_context(dir_, "https://127.0.0.1:1");
  const auto result = run_start_handoff(ctx, start);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), StartOutcome::offline);
  EXPECT_EQ(raw_secret(), before);
}

TEST_F(HandoffTest, ABusyLockLeavesTheRecordUnread) {
  store_record("u_1", old_refresh);
  hold_lock_forever();
  auto ctx = context();
  const auto result = run_start_handoff(ctx, start);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), StartOutcome::busy);
  EXPECT_TRUE(server_.requests().empty());
}

TEST_F(HandoffTest, SuccessRefreshesStoresAndAnswersTheHandOffAddress) {
  store_record("u_1", old_refresh);
  write_stamp("1700000000000\n");
  server_.set_reply("/api/auth/refresh", refresh_reply("access-new", new_refresh));
  server_.set_reply("/api/sso/ticket", ticket_reply("ticket/0123456789+2"));

  testing::internal::CaptureStderr();
  auto ctx = context();
  const auto result = run_start_handoff(ctx, start);
  const std::string log = testing::internal::GetCapturedStderr();

  ASSERT_TRUE(result);
  EXPECT_EQ(*result, server_.base_address() +
                         "/api/sso/session?ticket=ticket%2F0123456789%2B2&next=" +
                         percent_encode_component("/app/dictionary?standalone=1&sv=1.0.0.15#top"));
  EXPECT_EQ(log, "[orvak-signin] start: shared session \u2192 ticket hand-off\n");
  EXPECT_EQ(last_seen_signout_stamp().load(), 1700000000000);

  const auto refresh = server_.requests_to("/api/auth/refresh");
  ASSERT_EQ(refresh.size(), 1u);
  EXPECT_EQ(refresh[0].body, R"({"refreshToken":")" + old_refresh + R"("})");
  const auto ticket = server_.requests_to("/api/sso/ticket");
  ASSERT_EQ(ticket.size(), 1u);
  EXPECT_EQ(ticket[0].header("Authorization"), "Bearer access-new");
  ASSERT_TRUE(parse_stored_record());
  EXPECT_EQ(parse_stored_record()->refresh_token(), new_refresh);
  EXPECT_FALSE(lock_file_exists());
}

TEST(HandoffSwitch, OffLogsOnlyThatAndTouchesNothing) {
  last_seen_signout_stamp().store(0);
  ::setenv("ORVAK_SHARED_SIGNIN", " 0\n", 1);
  testing::internal::CaptureStderr();
  const auto result = start_handoff(start);
  const std::string log = testing::internal::GetCapturedStderr();
  ::unsetenv("ORVAK_SHARED_SIGNIN");
  EXPECT_FALSE(result);
  EXPECT_EQ(log, "[orvak-signin] start: off\n");
  EXPECT_EQ(last_seen_signout_stamp().load(), 0);
}

TEST(HandoffOutcome, Texts) {
  EXPECT_EQ(start_outcome_text(StartOutcome::no_record), "no-record");
  EXPECT_EQ(start_outcome_text(StartOutcome::refused), "refused");
  EXPECT_EQ(start_outcome_text(StartOutcome::offline), "offline");
  EXPECT_EQ(start_outcome_text(StartOutcome::busy), "busy");
  EXPECT_EQ(start_outcome_text(StartOutcome::no_vault), "no-vault");
}

}  // namespace
