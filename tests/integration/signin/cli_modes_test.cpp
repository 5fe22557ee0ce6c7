// The two command-line modes in a child process, against the keyring of run-with-keyring.
#include <gtest/gtest.h>

#include <fstream>

#include "child_process.hpp"
#include "orvak/signin/directory.hpp"
#include "orvak/signin/vault.hpp"

using namespace orvak::signin;
using namespace std::chrono_literals;
using orvak::test::ChildResult;

namespace {

// Starts the driver program as a child process and judges it by its exit code, its two output
// streams and what it leaves in the vault and the sign-in directory. The child finds the directory
// through ORVAK_SIGNIN_DIR and shares the vault entry with the test process, so a test can store a
// record, run a mode and look at the result. The entry outlives a single test, which is why
// TearDown removes the record. The last two tests do without this class, because they run with no
// store or with one that stays silent.
class CliModesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/orvak-cli-test-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root_ = tmpl;
    dir_ = root_ / "signin";
  }
  void TearDown() override {
    (void)vault_remove_record(vault_ids());
    std::filesystem::remove_all(root_);
  }

  // The driver's path goes in front because the first argument is also the program that gets
  // spawned. The directory is set last, so it replaces a value the caller may have passed.
  ChildResult run(std::vector<std::string> args,
                  std::map<std::string, std::optional<std::string>> env = {}) {
    args.insert(args.begin(), ORVAK_CLI_DRIVER);
    env["ORVAK_SIGNIN_DIR"] = dir_.string();
    return orvak::test::run_child(args, orvak::test::environment_with(env));
  }

  void store_record() {
    const auto record = shared_record_new("u_1", "refresh0123456789abcdef");
    ASSERT_TRUE(record);
    ASSERT_TRUE(vault_store_record(vault_ids(), shared_record_to_json(*record).view()));
  }
  // A store that cannot be read and a store without a record both give false.
  bool has_record() {
    const auto loaded = load_shared_record(vault_ids());
    return loaded && loaded->has_value();
  }

  std::filesystem::path root_, dir_;
};

TEST_F(CliModesTest, StateLine) {
  auto r = run({"--orvak-signin-state"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, "shared sign-in: signed out\n");
  EXPECT_EQ(r.err, "");
  EXPECT_FALSE(std::filesystem::exists(dir_)) << "the state mode takes no lock";

  store_record();
  r = run({"--orvak-signin-state"}, {{"ORVAK_SHARED_SIGNIN", "0"}});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, "shared sign-in: signed in\n")
      << "the switch of the application is not consulted";

  // Well-formed JSON, but without the members of a record.
  ASSERT_TRUE(vault_store_record(vault_ids(), "{}"));
  r = run({"--orvak-signin-state"});
  EXPECT_EQ(r.out, "shared sign-in: signed out\n") << "an invalid record is no record";
}

TEST_F(CliModesTest, StateWinsOverSignout) {
  store_record();
  // Both orders are tried, so the result cannot depend on which switch comes first.
  for (const auto& args : {std::vector<std::string>{"--orvak-signin-state", "--orvak-signout"},
                           std::vector<std::string>{"--orvak-signout", "--orvak-signin-state"}}) {
    const auto r = run(args);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "shared sign-in: signed in\n");
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(has_record()) << "no sign-out happened";
  }
  // A sign-out writes a stamp even when there is no record, so a missing stamp shows that none was
  // begun.
  EXPECT_FALSE(std::filesystem::exists(dir_ / "signed-out-at"));
}

TEST_F(CliModesTest, SignoutLines) {
  auto r = run({"--orvak-signout"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, "shared sign-in: signed out (no record)\n");
  EXPECT_EQ(r.err, "");
  EXPECT_GT(read_signed_out_at(dir_), 0) << "a stamp is written without a record too";

  // The built-in service cannot be reached from the tests: the record goes all the same.
  store_record();
  // The switch is found behind ordinary arguments, and it works with shared sign-in turned off in
  // the environment.
  r = run({"https://app.orvak.io/app/dictionary", "x", "--orvak-signout"},
          {{"ORVAK_SHARED_SIGNIN", "0"}});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, "shared sign-in: signed out (record removed)\n");
  EXPECT_FALSE(has_record());
  EXPECT_FALSE(std::filesystem::exists(dir_ / "device.lock"));
}

TEST_F(CliModesTest, SignoutStampGrowsPastAStampFromTheFuture) {
  std::filesystem::create_directories(dir_);
  // One hour ahead of the clock. The present time would be a smaller stamp than the one on disk,
  // and readers act only on larger ones, so the sign-out has to write the old value plus one:
  // 5000000 on disk becomes 5000001, even if the clock says 1400000.
  const std::int64_t future = now_unix_ms() + 3'600'000;
  std::ofstream(dir_ / "signed-out-at") << future << "\n";
  const auto r = run({"--orvak-signout"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, "shared sign-in: signed out (no record)\n");
  std::ifstream in(dir_ / "signed-out-at", std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}),
            std::to_string(future + 1) + "\n");
}

TEST_F(CliModesTest, SignoutWhileLockIsHeldFailsBusy) {
  store_record();
  orvak::test::Child holder({ORVAK_LOCK_HELPER, "hold", dir_.string(), "6000"},
                            orvak::test::environment_with({}));
  // Without waiting for this line the sign-out could take the lock before the helper does. The
  // helper is killed when holder goes out of scope.
  ASSERT_EQ(holder.read_line(5s), "held");
  const auto r = run({"--orvak-signout"});
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "shared sign-in: sign-out failed (busy)\n");
  EXPECT_TRUE(has_record());
}

TEST_F(CliModesTest, VariantsOfTheSwitchesAreOrdinaryArguments) {
  // Each argument misses the exact switch in one way: an added value, upper case, a leading space.
  // Exit code 3 is the driver's own answer when no mode was recognised.
  const auto r = run({"--orvak-signout=1", "--ORVAK-SIGNIN-STATE", " --orvak-signout"});
  EXPECT_EQ(r.exit_code, 3);
  EXPECT_EQ(r.out, "no sign-in mode\n");
}

// Runs under run-with-keyring --no-secret-service.
TEST(CliModesNoVault, StoreDown) {
  char tmpl[] = "/tmp/orvak-cli-test-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const auto env =
      orvak::test::environment_with({{"ORVAK_SIGNIN_DIR", std::string(tmpl) + "/signin"}});
  auto r = orvak::test::run_child({ORVAK_CLI_DRIVER, "--orvak-signin-state"}, env);
  EXPECT_EQ(r.exit_code, 0);
  // The two modes treat a missing store differently: the state counts as signed out with exit code
  // 0, while a sign-out fails with 2.
  EXPECT_EQ(r.out, "shared sign-in: signed out\n");
  EXPECT_EQ(r.err, "") << "the store's own message is never shown";
  r = orvak::test::run_child({ORVAK_CLI_DRIVER, "--orvak-signout"}, env);
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "shared sign-in: sign-out failed (no-vault)\n");
  std::filesystem::remove_all(tmpl);
}

// Runs under run-with-keyring --no-secret-service, with a store that owns the bus name and never
// answers: each call gives up after its own limit instead of the bus's 25 s.
TEST(CliModesSilentStore, BothModesAnswerWithinTheStoreTimeLimit) {
  orvak::test::Child store({ORVAK_SILENT_SECRET_SERVICE}, orvak::test::environment_with({}));
  // The name has to be taken before the first mode runs; otherwise that mode would meet an absent
  // store, not a silent one.
  ASSERT_EQ(store.read_line(10s), "owned");
  char tmpl[] = "/tmp/orvak-cli-test-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::filesystem::path dir = std::string(tmpl) + "/signin";
  const auto env = orvak::test::environment_with({{"ORVAK_SIGNIN_DIR", dir.string()}});
  struct Case {
    const char* mode;
    int exit_code;
    std::string out;
    std::string err;
  };
  const Case cases[] = {
      {"--orvak-signin-state", 0, "shared sign-in: signed out\n", ""},
      {"--orvak-signout", 2, "", "shared sign-in: sign-out failed (no-vault)\n"},
  };
  for (const auto& c : cases) {
    const auto start = std::chrono::steady_clock::now();
    const auto r = orvak::test::run_child({ORVAK_CLI_DRIVER, c.mode}, env);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(r.exit_code, c.exit_code) << c.mode;
    EXPECT_EQ(r.out, c.out) << c.mode;
    EXPECT_EQ(r.err, c.err) << c.mode;
    // The lower bound proves that the mode really waited for the store instead of failing at once.
    // The upper one allows 6 s on top for starting and ending the process.
    EXPECT_GE(took, store_call_limit) << c.mode << ": the store answered after all";
    EXPECT_LT(took, store_call_limit + 6s) << c.mode;
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "device.lock"));
  // The sign-out gives up before it writes a stamp, so other applications are not told of a
  // sign-out that did not happen.
  EXPECT_FALSE(std::filesystem::exists(dir / "signed-out-at")) << "no stamp without the store";
  std::filesystem::remove_all(tmpl);
}

}  // namespace
