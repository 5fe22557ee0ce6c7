/*
 * Checks the window operations a page can ask for by name. op_named turns the text into an Op,
 * steps_of lists the requests that carry it out in order, and size_op_size works out the size for
 * the size operation. Each step also says whether its failure becomes the reply.
 */
#include "window_ctl/window_ops.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace orvak::app::window_ctl {
namespace {

TEST(WindowOps, NamesMatchExactly) {
  EXPECT_EQ(op_named("size"), Op::size);
  EXPECT_EQ(op_named("close"), Op::close);
  EXPECT_EQ(op_named("front"), Op::front);
  EXPECT_EQ(op_named("framed"), Op::framed);
  EXPECT_EQ(op_named("frameless"), Op::frameless);
  EXPECT_EQ(op_named("maximize"), Op::maximize);
  EXPECT_EQ(op_named("fullscreen"), Op::fullscreen);
  for (const char* other : {"", "Size", "size ", " size", "FULLSCREEN", "frame", "minimize"}) {
    EXPECT_FALSE(op_named(other)) << '"' << other << '"';
  }
}

TEST(WindowOps, SizeOnlyFailsOnTheSizeRequest) {
  const auto steps = steps_of(Op::size);
  // Stops the test here on a wrong count, since the lines below index the steps.
  ASSERT_EQ(steps.size(), 4u);
  // Full screen and maximised state are left before the new size is requested, and centring comes
  // last. Only a failure of the size request itself reaches the caller.
  EXPECT_EQ(steps[0].request, Request::fullscreen_off);
  EXPECT_EQ(steps[1].request, Request::unmaximize);
  EXPECT_EQ(steps[2].request, Request::set_inner_size);
  EXPECT_EQ(steps[3].request, Request::center);
  EXPECT_FALSE(steps[0].failure_is_reply);
  EXPECT_FALSE(steps[1].failure_is_reply);
  EXPECT_TRUE(steps[2].failure_is_reply);
  EXPECT_FALSE(steps[3].failure_is_reply);

  const auto front = steps_of(Op::front);
  ASSERT_EQ(front.size(), 2u);
  EXPECT_FALSE(front[0].failure_is_reply);  // show
  EXPECT_TRUE(front[1].failure_is_reply);   // focus
}

TEST(WindowOps, SizeClamps) {
  struct Case {
    std::optional<double> width, height;
    double expected_width, expected_height;
  };
  constexpr double inf = std::numeric_limits<double>::infinity();
  // The lower bounds are 320 and 240. Infinities clamp like other numbers, so -inf as a height
  // gives 240, but NaN counts as absent and gives the default 1280.
  const Case cases[] = {
      {std::nullopt, std::nullopt, 1280, 800},
      {100, 100, 320, 240},
      {10000, 9000, 7680, 4320},
      {1000.5, 700, 1000.5, 700},
      {900, std::nullopt, 900, 800},
      {-5, -1e300, 320, 240},
      {inf, -inf, 7680, 240},
      {std::numeric_limits<double>::quiet_NaN(), 300, 1280, 300},
  };
  for (const auto& c : cases) {
    const auto size = size_op_size(c.width, c.height);
    EXPECT_EQ(size.width, c.expected_width);
    EXPECT_EQ(size.height, c.expected_height);
  }
}

}  // namespace
}  // namespace orvak::app::window_ctl
