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
  EXPECT_FALSE(pool.submit(std::move(task)));
  auto v = future.wait();
  ASSERT_FALSE(v);
  EXPECT_EQ(v.error(), did_not_deliver_error);
}

TEST(Runtime, QueuedJobsAreDroppedWhenThePoolStops) {
  Pool pool("test", 1);
  // Shared: the busy job may still be leaving release.wait() when the test ends.
  auto started = std::make_shared<std::latch>(1);
  auto release = std::make_shared<std::latch>(1);
  pool.submit([started, release] {
    started->count_down();
    release->wait();
  });
  started->wait();
  auto [task, future] = package_job([] { return 1; });
  pool.submit(std::move(task));
  pool.stop();
  release->count_down();
  auto v = future.wait();
  ASSERT_FALSE(v);
  EXPECT_EQ(v.error(), did_not_deliver_error);
}

TEST(Runtime, JobsRunInParallelUpToThePoolSize) {
  Pool pool("test", 4);
  std::latch all_running(4);
  std::vector<Future<std::monostate>> futures;
  for (int i = 0; i < 4; ++i) {
    auto [task, future] = package_job([&] { all_running.arrive_and_wait(); });
    pool.submit(std::move(task));
    futures.push_back(std::move(future));
  }
  for (auto& f : futures) EXPECT_TRUE(f.wait());
}

}  // namespace
}  // namespace orvak::shell::detail
