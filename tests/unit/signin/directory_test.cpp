/*
 * Covers where the sign-in folder lies, how the sign-out stamp is parsed, stored and advanced, and
 * when a lock file counts as stale. The folder name ends in part of an FNV-1a hash of HOME, so the
 * hash vectors come first and the expected paths build on them. The stamp tests go from pure
 * parsing to reading and writing a real file in a temporary folder. The rules for stamps and lock
 * age are tested with fixed times, and only the clock test needs the real time.
 */
#include "orvak/signin/directory.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "env_guard.hpp"
#include "orvak/signin/lock.hpp"
#include "orvak/signin/signout.hpp"

using namespace orvak::signin;

// The empty input gives the hash's starting value. Its low half, 84222325, is the folder suffix
// expected below whenever HOME hashes nothing.
TEST(Fnv1a, PublishedVectors) {
  EXPECT_EQ(fnv1a_64(""), 0xcbf29ce484222325ULL);
  EXPECT_EQ(fnv1a_64("a"), 0xaf63dc4c8601ec8cULL);
  EXPECT_EQ(fnv1a_64("foobar"), 0x85944171f73967e8ULL);
}

TEST(SigninDir, FromEnvironment) {
  struct Case {
    const char* name;
    std::optional<std::string> own, runtime, tmpdir, home;
    std::string expected;
  };
  // The order is ORVAK_SIGNIN_DIR, XDG_RUNTIME_DIR, TMPDIR, then /tmp, and an empty value falls
  // through to the next. The suffix is the low 32 bits of the hash as eight hex digits, zeros in
  // front included, as in 00043f20. The own directory gets no suffix.
  const Case cases[] = {
      {"own directory taken as it is", "/srv/x/signin", "/run/user/1", "/t", "/home/alice",
       "/srv/x/signin"},
      {"own directory empty is unset", "", "/run/user/1", "/t", "/home/alice",
       "/run/user/1/orvak-signin-13a54afa"},
      {"runtime dir with trailing slash", std::nullopt, "/run/user/1/", "/t", "/home/alice",
       "/run/user/1/orvak-signin-13a54afa"},
      {"runtime dir empty, TMPDIR", std::nullopt, "", "/var/tmp", "/home/alice",
       "/var/tmp/orvak-signin-13a54afa"},
      {"runtime dir empty, TMPDIR unset", std::nullopt, "", std::nullopt, "/home/alice",
       "/tmp/orvak-signin-13a54afa"},
      {"TMPDIR empty counts as unset", std::nullopt, std::nullopt, "", "/home/alice",
       "/tmp/orvak-signin-13a54afa"},
      {"HOME unset hashes nothing", std::nullopt, "/r", std::nullopt, std::nullopt,
       "/r/orvak-signin-84222325"},
      {"HOME not UTF-8 hashes nothing", std::nullopt, "/r", std::nullopt, "/home/\xff\xfe",
       "/r/orvak-signin-84222325"},
      {"HOME empty hashes nothing", std::nullopt, "/r", std::nullopt, "",
       "/r/orvak-signin-84222325"},
      {"leading zeros kept", std::nullopt, "/r", std::nullopt, "/home/u20700",
       "/r/orvak-signin-00043f20"},
      {"own directory not UTF-8", "/srv/\xff", "/r", std::nullopt, "/home/alice", "/srv/\xff"},
  };
  for (const auto& c : cases) {
    EnvGuard env;
    // Each row settles all four variables, so nothing inherited from the shell can decide a
    // result.
    env.set("ORVAK_SIGNIN_DIR", c.own);
    env.set("XDG_RUNTIME_DIR", c.runtime);
    env.set("TMPDIR", c.tmpdir);
    env.set("HOME", c.home);
    EXPECT_EQ(signin_dir().string(), c.expected) << c.name;
  }
}

TEST(SignedOutAt, StrictParse) {
  struct Case {
    std::string content;
    std::optional<std::int64_t> expected;
  };
  // White space around the number is trimmed, one sign is allowed, and the rest must be decimal
  // digits. A value one past either use of 64 bits, such as 9223372036854775808, gives no value
  // instead of being clamped.
  const Case cases[] = {
      {" 42\n", 42},
      {"-5", -5},
      {"+7", 7},
      {"\xE2\x80\x83"
       "12\xC2\xA0",
       12},  // em space before, no-break space after
      {"9223372036854775807", INT64_MAX},
      {"-9223372036854775808", INT64_MIN},
      {"9223372036854775808", std::nullopt},
      {"12345678901234567890", std::nullopt},
      {"12ab", std::nullopt},
      {"1 2", std::nullopt},
      {"-", std::nullopt},
      {"+", std::nullopt},
      {"+-5", std::nullopt},
      {"--5", std::nullopt},
      {"", std::nullopt},
      {" \n", std::nullopt},
      {"0x10", std::nullopt},
      {"4\xff", std::nullopt},
      {std::string("4\0", 2), std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parse_signed_out_at(c.content), c.expected) << '"' << c.content << '"';
  }
}

class TempDir : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the six X's, so this must be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/orvak-signin-unit-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  void write(const std::string& name, const std::string& content) {
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before the test reads it.
    std::ofstream(dir_ / name, std::ios::binary) << content;
  }
  std::filesystem::path dir_;
};

using StampFile = TempDir;

TEST_F(StampFile, ReadsAndWrites) {
  EXPECT_EQ(read_signed_out_at(dir_), 0) << "missing file";
  write("signed-out-at", " 42\n");
  EXPECT_EQ(read_signed_out_at(dir_), 42);
  // This is longer than "-17\n", so a write that did not truncate would leave a tail and fail the
  // exact comparison below.
  write("signed-out-at", "garbage that is longer than the number it replaces");
  EXPECT_EQ(read_signed_out_at(dir_), 0);
  ASSERT_TRUE(write_signed_out_at(dir_, -17));
  std::ifstream in(dir_ / "signed-out-at", std::ios::binary);
  const std::string content((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(content, "-17\n") << "truncated, one line feed, nothing else";
  EXPECT_EQ(read_signed_out_at(dir_), -17);
  EXPECT_EQ(read_signed_out_at(dir_ / "missing"), 0);
}

// A clock that is behind the last stamp must not bring the stamp back: with now 1 and previous 5
// the result is 6. At INT64_MAX adding one would overflow, so the value stays.
TEST(NextSignoutStamp, LargerOfNowAndPreviousPlusOne) {
  EXPECT_EQ(next_signout_stamp(1, 5), 6);
  EXPECT_EQ(next_signout_stamp(100, 5), 100);
  EXPECT_EQ(next_signout_stamp(100, 100), 101) << "same millisecond";
  EXPECT_EQ(next_signout_stamp(100, 0), 100) << "no stamp yet";
  EXPECT_EQ(next_signout_stamp(100, -5), 100);
  EXPECT_EQ(next_signout_stamp(0, INT64_MAX), INT64_MAX) << "no larger value exists";
}

TEST(Clock, UnixMillisecondsNow) {
  const std::int64_t now = now_unix_ms();
  EXPECT_GT(now, 1'700'000'000'000);  // after 2023
  // Equal values are allowed, since both calls may fall in the same millisecond.
  EXPECT_LE(now, now_unix_ms());
}

TEST(LockStaleness, TwentySecondsBoundary) {
  const timespec mtime{1000, 500};
  struct Case {
    timespec now;
    bool stale;
    const char* name;
  };
  // Stale means strictly more than 20 s. The row {1020, 499} has fewer nanoseconds than the file's
  // 500, so its age is 20 s less 1 ns, which a comparison of seconds alone would get wrong.
  const Case cases[] = {
      {{1020, 500}, false, "exactly 20 s is live"},
      {{1020, 501}, true, "20 s and 1 ns is stale"},
      {{1020, 499}, false, "just under 20 s"},
      {{1021, 0}, true, "20.9999995 s"},
      {{1019, 999'999'999}, false, "19.99 s"},
      {{999, 0}, false, "modification time in the future"},
      {{1000, 500}, false, "just made"},
  };
  for (const auto& c : cases) EXPECT_EQ(lock_file_is_stale(mtime, c.now), c.stale) << c.name;
}
