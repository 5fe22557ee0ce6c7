/*
 * Checks the thread pool and the two ways of packaging a job for it. package_job gives a task and
 * a future to wait on, while package_job_then hands the result to a callback. In both forms a job
 * that throws, or is dropped before it runs, ends in did_not_deliver_error, so a waiter is not
 * left hanging. Latches fix the order of events between threads where a test depends on it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <stdexcept>

#include "pool.hpp"

namespace orvak::shell::detail {
namespace {

TEST(Runtime, AJobDeliversItsValue) {
  Pool pool("test", 2);
  auto [task, future] = package_job([] { return 42; });
  ASSERT_TRUE(pool.submit(std::move(task)));
  auto v = future.wait();
  ASSERT_TRUE(v);
  EXPECT_EQ(*v, 42);
}

TEST(Runtime, AJobThatThrowsDidNotDeliver) {
  Pool pool("test", 2);
  // The return type is spelled out because a body that only throws would be deduced as void.
  auto [task, future] = package_job([]() -> int { throw std::runtime_error("boom"); });
  pool.submit(std::move(task));
  auto v = future.wait();
  ASSERT_FALSE(v);
  EXPECT_EQ(v.error(), did_not_deliver_error);
}

TEST(Runtime, AJobDroppedByAStoppedPoolDidNotDeliver) {
  Pool pool("test", 1);
  pool.stop();
  auto [task, future] = package_job([] {});
  // The refused task was moved in and is dropped, and that completes the future with the error.
  EXPECT_FALSE(pool.submit(std::move(task)));
  auto v = future.wait();
  ASSERT_FALSE(v);
  EXPECT_EQ(v.error(), did_not_deliver_error);
}

TEST(Runtime, QueuedJobsAreDroppedWhenThePoolStops) {
  // With a single worker, the second job has to stay queued while the first one blocks.
  Pool pool("test", 1);
  // Shared: the busy job may still be leaving release.wait() when the test ends.
  auto started = std::make_shared<std::latch>(1);
  auto release = std::make_shared<std::latch>(1);
  pool.submit([started, release] {
    started->count_down();
    release->wait();
  });
  // Makes sure the worker is inside the first job before the second is submitted.
  started->wait();
  auto [task, future] = package_job([] { return 1; });
  pool.submit(std::move(task));
  // stop() has to come before the release, or the worker could still pick up the queued job. It
  // also has to return while the first job is blocked, since the release follows it.
  pool.stop();
  release->count_down();
  auto v = future.wait();
  ASSERT_FALSE(v);
  EXPECT_EQ(v.error(), did_not_deliver_error);
}

// Nobody waits in the completion form: the result, whatever becomes of the job, reaches `then`
// exactly once.
TEST(Runtime, TheCompletionFormHandsOverEachOutcomeOnce) {
  struct Seen {
    std::atomic<int> calls{0};
    std::expected<int, std::string> last = std::unexpected(std::string("none"));
    std::latch done{1};
  };
  const auto then = [](Seen& seen) {
    return [&seen](std::expected<int, std::string> v) {
      seen.last = std::move(v);
      // Only the first call counts down, because taking a latch below zero is undefined. The
      // result is stored before that, so whoever waits on done can read it.
      if (++seen.calls == 1) seen.done.count_down();
    };
  };
  // Declared before the pools and so destroyed after them, as the callbacks write to these objects
  // by reference.
  Seen delivered, threw, dropped;
  Pool pool("test", 2);
  pool.submit(package_job_then([] { return 7; }, then(delivered)));
  pool.submit(package_job_then([]() -> int { throw std::runtime_error("boom"); }, then(threw)));
  Pool stopped("test", 1);
  stopped.stop();
  EXPECT_FALSE(stopped.submit(package_job_then([] { return 1; }, then(dropped))));
  for (Seen* seen : {&delivered, &threw, &dropped}) seen->done.wait();
  pool.stop();
  EXPECT_EQ(delivered.last, 7);
  EXPECT_EQ(threw.last, std::unexpected(std::string(did_not_deliver_error)));
  EXPECT_EQ(dropped.last, std::unexpected(std::string(did_not_deliver_error)));
  // A second delivery would show up here as a count of 2.
  for (Seen* seen : {&delivered, &threw, &dropped}) EXPECT_EQ(seen->calls.load(), 1);
}

TEST(Runtime, JobsRunInParallelUpToThePoolSize) {
  Pool pool("test", 4);
  std::latch all_running(4);
  std::vector<Future<std::monostate>> futures;
  for (int i = 0; i < 4; ++i) {
    // No job gets past the latch until all four have arrived, so the test finishes only if four
    // run at the same time; with fewer workers it would hang.
    auto [task, future] = package_job([&] { all_running.arrive_and_wait(); });
    pool.submit(std::move(task));
    futures.push_back(std::move(future));
  }
  for (auto& f : futures) EXPECT_TRUE(f.wait());
}

}  // namespace
}  // namespace orvak::shell::detail
