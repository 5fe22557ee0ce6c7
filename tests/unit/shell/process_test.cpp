/*
 * Starts real child processes through sh and true and checks what comes back. run_and_wait gives
 * the exit status, spawn gives a process id and leaves the child running, and both report a
 * program that cannot start as an operating system error. Several tests let the shell do the
 * checking and read the result from its exit status, and they rely on /proc.
 */
#include "orvak/shell/process.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "orvak/shell/errors.hpp"

namespace orvak::shell {
namespace {

TEST(Process, ExitStatusesAreReported) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    ExitStatus want;
  } cases[] = {
      {"success", {"-c", "exit 0"}, {true, 0}},
      {"failure", {"-c", "exit 3"}, {true, 3}},
      {"killed", {"-c", "kill -9 $$"}, {false, 9}},
  };
  for (const auto& c : cases) {
    auto s = run_and_wait("sh", c.args, ChildOutput::null);
    ASSERT_TRUE(s) << c.name << ": " << s.error();
    // For a child ended by a signal, exited is false and code holds the signal number: the shell
    // kills itself with 9, which gives {false, 9}.
    EXPECT_EQ(s->exited, c.want.exited) << c.name;
    EXPECT_EQ(s->code, c.want.code) << c.name;
  }
}

TEST(Process, AProgramThatCannotStartIsAnOsError) {
  auto s = run_and_wait("no-such-program-for-the-shell-test", {});
  ASSERT_FALSE(s);
  EXPECT_EQ(s.error(), "No such file or directory (os error 2)");
  // spawn reports the failed start in its own result, with the same text, although it does not
  // wait for the child.
  EXPECT_EQ(spawn("no-such-program-for-the-shell-test", {}).error(), s.error());
}

TEST(Process, NullOutputGoesToTheNullDevice) {
  auto s = run_and_wait("sh",
                        {"-c",
                         "[ \"$(readlink /proc/$$/fd/1)\" = /dev/null ] && [ \"$(readlink "
                         "/proc/$$/fd/2)\" = /dev/null ]"},
                        ChildOutput::null);
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->success());
}

TEST(Process, ArgumentsArePassedAsTheyAre) {
  // With -c, the first argument after the script becomes $0, so the second "sh" fills that place
  // and the text under test arrives as $1.
  auto s = run_and_wait("sh", {"-c", "[ \"$1\" = '-- a \"b\"' ]", "sh", "-- a \"b\""},
                        ChildOutput::null);
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->success());
}

TEST(Process, SpawnedChildrenAreReaped) {
  auto pid = spawn("true", {}, ChildOutput::null);
  ASSERT_TRUE(pid) << pid.error();
  auto proc = std::filesystem::path("/proc") / std::to_string(*pid);
  // A zombie keeps its /proc entry until its parent collects it, so the entry vanishes only once
  // the child is reaped. The loop polls for about two seconds at most, 200 times 10 ms.
  for (int i = 0; i < 200 && std::filesystem::exists(proc); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(std::filesystem::exists(proc)) << "the child was left a zombie";
}

TEST(Process, CurrentExecutableIsThisTest) {
  auto exe = current_executable();
  ASSERT_TRUE(exe);
  EXPECT_TRUE(exe->ends_with("/shell_unit_tests")) << *exe;
}

TEST(Process, OsErrorText) {
  EXPECT_EQ(os_error_text(13), "Permission denied (os error 13)");
}

}  // namespace
}  // namespace orvak::shell
