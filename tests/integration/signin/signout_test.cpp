// Sign-out everywhere with everything real: the keyring of run-with-keyring, a local HTTPS
// sign-in service, the device lock and the stamp file.
#include "orvak/signin/signout.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "child_process.hpp"
#include "orvak/signin/directory.hpp"
#include "orvak/signin/vault.hpp"
#include "orvak/test/mock_signin_service.hpp"

using namespace orvak::signin;
using namespace std::chrono_literals;
using orvak::test::MockSigninService;

namespace {

const std::string token = "refresh0123456789abcdef";

// Directory and service are new for each test, but the vault entry behind vault_ids() is the same
// for all of them. TearDown has to remove it, or the next test would start with a record.
class SignoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/orvak-signout-test-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root_ = tmpl;
    dir_ = root_ / "signin";
    ASSERT_TRUE(server_.running());
    server_.set_reply("/api/auth/logout", orvak::test::json_reply("{}"));
  }
  void TearDown() override {
    (void)vault_remove_record(vault_ids());
    std::filesystem::remove_all(root_);
  }

  SigninContext context() { return make_signin_context(dir_, server_.base_address()); }

  // A failed ASSERT in here ends only this helper and not the test that called it.
  void store_record() {
    const auto record = shared_record_new("u_1", token);
    ASSERT_TRUE(record);
    ASSERT_TRUE(vault_store_record(vault_ids(), shared_record_to_json(*record).view()));
  }
  // False for no entry, for text that is not a valid record and for a vault that failed alike.
  bool has_record() {
    const auto loaded = load_shared_record(vault_ids());
    return loaded && loaded->has_value();
  }
  // Reads every byte, so the comparisons cover the closing newline too. A missing file gives an
  // empty string.
  std::string stamp_text() {
    std::ifstream in(dir_ / "signed-out-at", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
  }

  std::filesystem::path root_, dir_;
  MockSigninService server_;
};

TEST_F(SignoutTest, NoRecordSendsNothingAndStillStamps) {
  // Taken before the sign-out, so a stamp made from the clock during it cannot be smaller.
  const std::int64_t before = now_unix_ms();
  auto ctx = context();
  const auto result = signout_everywhere(ctx);
  ASSERT_TRUE(result);
  // The value tells whether there was a record to sign out; having none is still a success.
  EXPECT_FALSE(*result);
  EXPECT_TRUE(server_.requests().empty()) << "no logout request without a record";
  EXPECT_GE(read_signed_out_at(dir_), before);
  EXPECT_EQ(stamp_text(), std::to_string(read_signed_out_at(dir_)) + "\n");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "device.lock"));
}

TEST_F(SignoutTest, RecordIsLoggedOutRemovedAndStamped) {
  store_record();
  std::filesystem::create_directories(dir_);
  std::ofstream(dir_ / "signed-out-at") << "garbage\n";
  auto ctx = context();
  const auto result = signout_everywhere(ctx);
  ASSERT_TRUE(result);
  EXPECT_TRUE(*result);
  const auto logout = server_.requests_to("/api/auth/logout");
  ASSERT_EQ(logout.size(), 1u);
  // The whole body is compared as text, so the order of the keys matters as well.
  EXPECT_EQ(logout[0].body, R"({"everywhere":true,"refreshToken":")" + token + R"("})");
  EXPECT_FALSE(has_record());
  EXPECT_GT(read_signed_out_at(dir_), 0) << "an unreadable stamp counts as 0";
}

TEST_F(SignoutTest, ServiceDownOrRefusingDoesNotStopTheSignout) {
  for (const int status : {0, 401, 500}) {
    store_record();
    // 0 is this loop's own mark for a service that cannot be reached: the context then points at a
    // local port instead of the mock server.
    SigninContext ctx = status == 0 ? make_signin_context(dir_, "https://127.0.0.1:1") : context();
    if (status != 0) server_.set_reply("/api/auth/logout", orvak::test::json_reply("{}", status));
    const auto result = signout_everywhere(ctx);
    ASSERT_TRUE(result) << status;
    EXPECT_TRUE(*result) << status;
    EXPECT_FALSE(has_record()) << status;
  }
}

TEST_F(SignoutTest, StampGrowsPastAStampFromTheFuture) {
  std::filesystem::create_directories(dir_);
  // One hour ahead in milliseconds. The clock is behind the stamp for the whole test, so each
  // sign-out has to add 1 to the stored value: with 5000 stored and the clock at 1400, the first
  // writes 5001 and the second 5002.
  const std::int64_t future = now_unix_ms() + 3'600'000;
  std::ofstream(dir_ / "signed-out-at") << future << "\n";
  auto ctx = context();
  ASSERT_TRUE(signout_everywhere(ctx));
  EXPECT_EQ(stamp_text(), std::to_string(future + 1) + "\n");
  ASSERT_TRUE(signout_everywhere(ctx));
  EXPECT_EQ(read_signed_out_at(dir_), future + 2);
}

TEST_F(SignoutTest, InvalidEntryIsRemovedToo) {
  ASSERT_TRUE(vault_store_record(vault_ids(), "not a record"));
  auto ctx = context();
  const auto result = signout_everywhere(ctx);
  ASSERT_TRUE(result);
  EXPECT_FALSE(*result);
  EXPECT_TRUE(server_.requests().empty());
  // Asks the entry itself, because has_record() would be false for the invalid text even if it
  // were still stored.
  const auto entry = open_vault_entry(vault_ids());
  ASSERT_TRUE(entry);
  const auto secret = entry->read_secret();
  ASSERT_TRUE(secret);
  EXPECT_FALSE(*secret) << "the entry is gone";
}

TEST_F(SignoutTest, BusyLockChangesNothing) {
  store_record();
  orvak::test::Child holder({ORVAK_LOCK_HELPER, "hold", dir_.string(), "5000"},
                            orvak::test::environment_with({}));
  // Without this the sign-out could reach the lock before the child does and succeed.
  ASSERT_EQ(holder.read_line(5s), "held");
  auto ctx = context();
  const auto result = signout_everywhere(ctx);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), SigninError::busy);
  EXPECT_TRUE(server_.requests().empty());
  EXPECT_TRUE(has_record());
  EXPECT_FALSE(std::filesystem::exists(dir_ / "signed-out-at"));
}

// Runs under run-with-keyring --no-secret-service.
TEST(SignoutNoVault, StoreDownIsNoVaultWithoutStampOrLock) {
  char tmpl[] = "/tmp/orvak-signout-test-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::filesystem::path dir = std::filesystem::path(tmpl) / "signin";
  MockSigninService server;
  auto ctx = make_signin_context(dir, server.base_address());
  const auto result = signout_everywhere(ctx);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), SigninError::no_vault);
  EXPECT_TRUE(server.requests().empty());
  // An unreachable vault has to end the sign-out with nothing left on disk, neither a stamp nor a
  // lock file.
  EXPECT_FALSE(std::filesystem::exists(dir / "signed-out-at"));
  EXPECT_FALSE(std::filesystem::exists(dir / "device.lock"));
  std::filesystem::remove_all(tmpl);
}

}  // namespace
