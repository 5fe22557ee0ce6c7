/*
 * Pins how the update's byte counts become a percent and the exact JSON text built from them. A
 * table covers the rounding and its limits, and whole strings fix the key order and the spacing.
 */
#include <gtest/gtest.h>

#include "update/progress.hpp"

namespace orvak::app {
namespace {

struct Case {
  std::uint64_t received;
  std::uint64_t total;
  // -1 is the answer for a total of 0, whether or not bytes have arrived.
  std::int32_t percent;
};

TEST(ProgressPercent, Table) {
  const Case cases[] = {
      {5, 1000, 1},                                          // 0.5 goes away from zero
      {4, 1000, 0},      {333, 1000, 33}, {995, 1000, 100},  // rounds up though bytes are missing
      {1500, 1000, 100}, {0, 1000, 0},    {7, 0, -1},       {0, 0, -1}, {UINT64_MAX, 1, 100},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(progress_percent(c.received, c.total), c.percent) << c.received << "/" << c.total;
  }
}

TEST(UpdateProgressJson, KeysInOrderWithoutBlanks) {
  EXPECT_EQ(update_progress_json(make_update_progress(5, 1000)),
            R"({"received":5,"total":1000,"percent":1})");
  EXPECT_EQ(update_progress_json(make_update_progress(12, 0)),
            R"({"received":12,"total":0,"percent":-1})");
  // Filled in directly, without make_update_progress. The largest 64-bit count must print digit
  // for digit; passed through a double it would end in 616.
  EXPECT_EQ(update_progress_json({UINT64_MAX, UINT64_MAX, 100}),
            R"({"received":18446744073709551615,"total":18446744073709551615,"percent":100})");
}

}  // namespace
}  // namespace orvak::app
