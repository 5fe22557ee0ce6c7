#pragma once

#include <chrono>
#include <thread>

namespace orvak::e2e {

using namespace std::chrono_literals;

// Polls `done` until it holds or `timeout` runs out. Every wait of an end-to-end test is bounded:
// a fault shows as a failed expectation, never as a hung test.
template <typename Pred>
bool wait_until(Pred&& done, std::chrono::milliseconds timeout,
                std::chrono::milliseconds every = 25ms) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(every);
  }
}

}  // namespace orvak::e2e
