/*
 * Checks the two promises of the slot's lock: an exception inside with_lock comes back as an error
 * that stays, and changes from several threads don't get lost.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

#include "update/download_slot.hpp"

namespace orvak::app {
namespace {

TEST(DownloadSlot, AHolderThatThrowsBreaksTheSlotForGood) {
  DownloadSlot slot;
  ASSERT_TRUE(slot.with_lock([](DownloadState& s) { s.received = 3; }));
  const auto thrown = slot.with_lock([](DownloadState&) -> int { throw std::runtime_error("x"); });
  ASSERT_FALSE(thrown);
  EXPECT_EQ(thrown.error(), "state poisoned");
  EXPECT_TRUE(slot.poisoned());
  bool ran = false;
  // A poisoned slot must refuse before it calls the function, so that nobody works on a
  // half-changed state.
  const auto later = slot.with_lock([&](DownloadState&) { ran = true; });
  ASSERT_FALSE(later);
  EXPECT_EQ(later.error(), "state poisoned");
  EXPECT_FALSE(ran);
}

TEST(DownloadSlot, CountsFromManyThreadsAddUp) {
  DownloadSlot slot;
  std::vector<std::jthread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 10000; ++i) (void)slot.with_lock([](DownloadState& s) { ++s.received; });
    });
  }
  // Destroying a jthread joins it, so all eight have finished before the sum is read: 8 * 10000 =
  // 80000.
  threads.clear();
  EXPECT_EQ(*slot.with_lock([](DownloadState& s) { return s.received; }), 80000u);
}

}  // namespace
}  // namespace orvak::app
