/*
 * Exercises the device lock from one process and from several, judging it by what
 * acquire_device_lock returns, how long it takes and which file is left on disk. Each test works
 * under a temporary directory of its own. The lock file's modification time decides whether a
 * taker treats it as stale, so most tests set that time instead of waiting for it to pass. Other
 * contenders are child processes running the lock helper; where a test needs a known holder it
 * first reads that child's "held" line, then steers it by input lines or signals.
 */
#include "orvak/signin/lock.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <thread>

#include "child_process.hpp"
#include "orvak/signin/directory.hpp"

using namespace orvak::signin;
using namespace std::chrono_literals;
using orvak::test::Child;

namespace {

class DeviceLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/orvak-lock-test-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root_ = tmpl;
    // Only named here, not created: the first test relies on the lock making the directory itself,
    // and tests that put files in it create it first.
    dir_ = root_ / "signin";
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  std::filesystem::path lock_file() const { return dir_ / "device.lock"; }

  // The inode of the lock file now, 0 when there is none.
  ino_t lock_inode() const {
    // lstat looks at the entry itself and not at a link's target. Comparing inodes shows whether
    // the file is still the same one, which its mere existence under the name cannot.
    struct stat st {};
    return lstat(lock_file().c_str(), &st) == 0 ? st.st_ino : 0;
  }

  // A lock file left behind by a holder that died `age` ago.
  void leave_stale_lock_file(std::chrono::nanoseconds age) {
    std::filesystem::create_directories(dir_);
    // A lock file's first line is its holder's process id. Process 1 is running for as long as the
    // system is, so a takeover of this file rests on its age and not on its writer being gone.
    std::ofstream(lock_file()) << "1\n";
    age_lock_file(age);
  }

  // Ages the lock file's modification time to `age` before now.
  void age_lock_file(std::chrono::nanoseconds age) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    // Subtracting in whole nanoseconds takes care of the borrow from the seconds: at 100 s and
    // 200'000'000 ns, an age of 500 ms gives 99'700'000'000, which splits into 99 s and
    // 700'000'000 ns. Subtracting field by field could leave a negative tv_nsec, which utimensat
    // rejects.
    const long long t = now.tv_sec * 1'000'000'000LL + now.tv_nsec - age.count();
    const timespec times[2] = {{t / 1'000'000'000LL, t % 1'000'000'000LL},
                               {t / 1'000'000'000LL, t % 1'000'000'000LL}};
    ASSERT_EQ(utimensat(AT_FDCWD, lock_file().c_str(), times, 0), 0);
  }

  // Returns as soon as the child is started, which says nothing about the lock: a caller must read
  // "held" before it counts on the child holding it.
  std::unique_ptr<Child> start_helper(std::vector<std::string> args) {
    args.insert(args.begin(), ORVAK_LOCK_HELPER);
    return std::make_unique<Child>(args, orvak::test::environment_with({}));
  }

  std::filesystem::path root_, dir_;
};

TEST_F(DeviceLockTest, TakesCreatesDirectoryAndReleasesOnEveryPath) {
  {
    auto lock = acquire_device_lock(dir_, 3s);
    ASSERT_TRUE(lock);
    EXPECT_TRUE(lock->held());
    EXPECT_EQ(lock->path(), lock_file());
    struct stat st {};
    ASSERT_EQ(stat(dir_.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    std::ifstream in(lock_file());
    std::string pid;
    std::getline(in, pid);
    EXPECT_EQ(pid, std::to_string(getpid()));
    // Not re-entrant: a second take in the same process waits like any other taker.
    const auto again = acquire_device_lock(dir_, 100ms);
    ASSERT_FALSE(again);
    EXPECT_EQ(again.error().kind, LockError::Kind::timed_out);
    // The move hands the lock over, so at the end of this scope only `moved` has something to
    // release; the file check after the scope depends on that.
    DeviceLock moved = std::move(*lock);
    EXPECT_FALSE(lock->held());
    EXPECT_TRUE(moved.held());
  }
  EXPECT_FALSE(std::filesystem::exists(lock_file())) << "released when dropped";

  auto lock = acquire_device_lock(dir_, 3s);
  ASSERT_TRUE(lock);
  std::filesystem::remove(lock_file());  // someone else removed it
  release_device_lock(*lock);
  EXPECT_FALSE(lock->held());
  release_device_lock(*lock);  // twice is harmless
}

TEST_F(DeviceLockTest, StaleFileIsTakenAtOnceFreshOneIsNot) {
  std::filesystem::create_directories(dir_);
  std::ofstream(lock_file()) << "1\n";
  // 19 s plus the 200 ms wait ends at about 19.2 s, short of the 20.001 s that the second half
  // expects to be stale.
  age_lock_file(19s);  // stays live for the whole short wait
  const auto fresh = acquire_device_lock(dir_, 200ms);
  ASSERT_FALSE(fresh);
  EXPECT_EQ(fresh.error().kind, LockError::Kind::timed_out);
  EXPECT_TRUE(std::filesystem::exists(lock_file()));

  age_lock_file(20'001ms);
  const auto start = std::chrono::steady_clock::now();
  const auto stale = acquire_device_lock(dir_, 3s);
  ASSERT_TRUE(stale);
  // 30 ms is less than the 40 ms allowed for one poll in HeldByAnotherProcessTimesOutAfterTheWait,
  // so a taker that slept even once after removing the stale file would fail here.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 30ms) << "no poll sleep after a removal";
}

TEST_F(DeviceLockTest, DanglingLinkCountsAsFresh) {
  std::filesystem::create_directories(dir_);
  // An exclusive create fails on a link even when its target is missing, while exists() follows
  // the link and reports nothing there. That is why the link is checked with is_symlink below.
  std::filesystem::create_symlink(root_ / "nothing-here", lock_file());
  const auto lock = acquire_device_lock(dir_, 200ms);
  ASSERT_FALSE(lock);
  EXPECT_EQ(lock.error().kind, LockError::Kind::timed_out);
  EXPECT_TRUE(std::filesystem::is_symlink(lock_file()));
  EXPECT_FALSE(std::filesystem::exists(root_ / "nothing-here")) << "nothing created through it";
}

TEST_F(DeviceLockTest, DirectoryOfAnotherUserIsNotUsed) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give a directory to another user";
  std::filesystem::create_directories(dir_);
  // A well-formed stamp, so the 0 expected at the end shows that the directory was refused and not
  // that there was nothing to read.
  std::ofstream(dir_ / "signed-out-at") << "42\n";
  ASSERT_EQ(chown(dir_.c_str(), 65534, 65534), 0);
  const auto start = std::chrono::steady_clock::now();
  const auto lock = acquire_device_lock(dir_, 3s);
  ASSERT_FALSE(lock);
  EXPECT_EQ(lock.error().kind, LockError::Kind::failed);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 100ms) << "fails at once";
  EXPECT_FALSE(std::filesystem::exists(lock_file()));
  EXPECT_EQ(read_signed_out_at(dir_), 0);
}

TEST_F(DeviceLockTest, UncreatableDirectoryFails) {
  std::ofstream(root_ / "file") << "x";
  // A path below a regular file cannot be created even by root, so this failure does not depend on
  // who runs the test.
  const auto lock = acquire_device_lock(root_ / "file" / "signin", 3s);
  ASSERT_FALSE(lock);
  EXPECT_EQ(lock.error().kind, LockError::Kind::failed);
  EXPECT_FALSE(lock.error().message.empty());
}

TEST_F(DeviceLockTest, HeldByAnotherProcessTimesOutAfterTheWait) {
  // The 6 s hold outlasts the 3 s wait, so the lock cannot come free while the taker is still
  // trying.
  auto holder = start_helper({"hold", dir_.string(), "6000"});
  ASSERT_EQ(holder->read_line(5s), "held");
  const auto start = std::chrono::steady_clock::now();
  const auto lock = acquire_device_lock(dir_, 3s);
  const auto waited = std::chrono::steady_clock::now() - start;
  ASSERT_FALSE(lock);
  EXPECT_EQ(lock.error().kind, LockError::Kind::timed_out) << "timed out, not failed";
  EXPECT_GE(waited, 3s);
  EXPECT_LT(waited, 3s + 40ms + 150ms) << "at most one poll after the wait (and scheduling)";
}

TEST_F(DeviceLockTest, HolderThatDiesLeavesAFileThatGoesStale) {
  auto holder = start_helper({"hold-and-die", dir_.string()});
  ASSERT_EQ(holder->read_line(5s), "held");
  EXPECT_EQ(holder->wait().exit_code, 0);
  ASSERT_TRUE(std::filesystem::exists(lock_file()));
  // The result is a temporary that ends with the statement. In the check after the ageing, the
  // lock that was just taken is therefore released at once.
  EXPECT_FALSE(acquire_device_lock(dir_, 100ms)) << "still fresh";
  age_lock_file(21s);
  EXPECT_TRUE(acquire_device_lock(dir_, 100ms));
}

TEST_F(DeviceLockTest, WaiterGetsTheLockWhenTheHolderReleases) {
  auto holder = start_helper({"hold", dir_.string(), "300"});
  ASSERT_EQ(holder->read_line(5s), "held");
  const auto lock = acquire_device_lock(dir_, 3s);
  EXPECT_TRUE(lock);
  EXPECT_EQ(holder->wait().exit_code, 0);
}

TEST_F(DeviceLockTest, ManyProcessesLoseNoIncrement) {
  constexpr int processes = 16;
  constexpr int rounds = 50;
  const auto counter = root_ / "counter";
  // The temporary stream is closed at the end of the statement, so the 0 is in the file before any
  // child starts.
  std::ofstream(counter) << 0;
  std::vector<std::unique_ptr<Child>> children;
  for (int i = 0; i < processes; ++i) {
    children.push_back(
        start_helper({"count", dir_.string(), counter.string(), std::to_string(rounds)}));
  }
  for (auto& child : children) EXPECT_EQ(child->wait().exit_code, 0);
  long value = 0;
  std::ifstream(counter) >> value;
  // 16 processes of 50 rounds make 800. Two holders at once could read the same number and both
  // write it plus 1, leaving the total short.
  EXPECT_EQ(value, processes * rounds);
  EXPECT_FALSE(std::filesystem::exists(lock_file()));
}

// Many takers meet one stale file at once, as the maker's applications do after a crash. Each
// round a taker that got in keeps the lock until every other one has given up, so a second
// holder in the same round is a real double holder however the processes are scheduled.
TEST_F(DeviceLockTest, StaleFileIsTakenOverByExactlyOneOfManyProcesses) {
  constexpr int processes = 16;
  constexpr int rounds = 200;
  const auto marker = root_ / "inside";
  std::vector<std::unique_ptr<Child>> children;
  for (int i = 0; i < processes; ++i) {
    children.push_back(start_helper({"race", dir_.string(), marker.string()}));
  }
  int overlaps = 0;
  int rounds_without_one_holder = 0;
  for (int round = 0; round < rounds; ++round) {
    // Needed anew in every round, because the holder of the round before removed the lock file on
    // release.
    leave_stale_lock_file(60s);
    // Every child is told to go before any answer is read; reading in between would make them try
    // one after another and hide a race.
    for (auto& child : children) ASSERT_TRUE(child->write_line("go"));
    std::vector<Child*> inside;
    for (auto& child : children) {
      const auto answer = child->read_line(30s);
      ASSERT_TRUE(answer) << "round " << round;
      if (answer->starts_with("in")) {
        inside.push_back(child.get());
        if (*answer == "in overlap") ++overlaps;
      } else {
        ASSERT_EQ(*answer, "busy") << "round " << round;
      }
    }
    // Counts rounds with no holder as well as rounds with several. It goes by the answers alone,
    // while `overlaps` goes by the marker file that a second holder finds already there.
    if (inside.size() != 1) ++rounds_without_one_holder;
    for (Child* child : inside) {
      // The helper does not look at the text; whatever line comes next makes it leave.
      ASSERT_TRUE(child->write_line("leave"));
      ASSERT_EQ(child->read_line(30s), "out") << "round " << round;
    }
  }
  std::printf(
      "%d processes, %d rounds over a stale lock: %d overlaps, %d rounds not taken by "
      "exactly one\n",
      processes, rounds, overlaps, rounds_without_one_holder);
  EXPECT_EQ(overlaps, 0);
  EXPECT_EQ(rounds_without_one_holder, 0);
  EXPECT_TRUE(std::filesystem::is_empty(dir_)) << "a moved-aside file was left behind";
}

TEST_F(DeviceLockTest, HolderThatWorksPastTheStaleAgeKeepsItsLock) {
  auto holder = start_helper({"hold-until-told", dir_.string()});
  ASSERT_EQ(holder->read_line(10s), "held");
  // Taken after "held" was read, so the lock is at least as old as this point says.
  const auto held_at = std::chrono::steady_clock::now();
  const ino_t inode = lock_inode();
  ASSERT_NE(inode, 0u);
  // Past the stale age the file would be taken over, had its holder not kept it fresh.
  std::this_thread::sleep_until(held_at + lock_stale_after + 2s);
  const auto start = std::chrono::steady_clock::now();
  const auto waiter = acquire_device_lock(dir_, 3s);
  ASSERT_FALSE(waiter);
  EXPECT_EQ(waiter.error().kind, LockError::Kind::timed_out);
  EXPECT_GE(std::chrono::steady_clock::now() - start, 3s);
  // The sleep and the full wait add up to lock_stale_after + 2 s + 3 s, which is 25 s for a stale
  // age of 20 s.
  EXPECT_GE(std::chrono::steady_clock::now() - held_at, 25s);
  EXPECT_EQ(lock_inode(), inode) << "the holder's own file is still there";
  ASSERT_TRUE(holder->write_line("done"));
  EXPECT_EQ(holder->wait().exit_code, 0);
  EXPECT_FALSE(std::filesystem::exists(lock_file())) << "its release found its own file";
}

TEST_F(DeviceLockTest, ReleaseAfterATakeoverLeavesTheSuccessorsFile) {
  auto holder = start_helper({"hold-until-told", dir_.string()});
  ASSERT_EQ(holder->read_line(10s), "held");
  // A holder frozen past the stale age (a stopped process) cannot keep its file fresh.
  ASSERT_EQ(kill(holder->pid(), SIGSTOP), 0);
  // The ageing has to follow the stop: a holder still running could refresh the time again and the
  // takeover would not happen.
  age_lock_file(lock_stale_after + 1s);
  auto successor = acquire_device_lock(dir_, 3s);
  ASSERT_TRUE(successor);
  // Read while the old holder is still stopped, so the later comparison covers everything it does
  // after it resumes.
  const ino_t inode = lock_inode();
  ASSERT_EQ(kill(holder->pid(), SIGCONT), 0);
  ASSERT_TRUE(holder->write_line("done"));
  EXPECT_EQ(holder->wait().exit_code, 0);
  EXPECT_EQ(lock_inode(), inode) << "the old holder's release removed the successor's file";
  release_device_lock(*successor);
  EXPECT_FALSE(std::filesystem::exists(lock_file()));
}

}  // namespace
