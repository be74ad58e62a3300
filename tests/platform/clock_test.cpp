/*
 * Checks that microsecond ticks do not step back and that millisecond ticks are a thousandth of
 * them.
 */
#include "platform/PlatformClock.h"

#include <gtest/gtest.h>

TEST(PlatformClock, TicksAdvanceMonotonically) {
  const auto first = platform::MicrosecondTicks();
  const auto second = platform::MicrosecondTicks();
  EXPECT_LE(first, second);
  EXPECT_EQ(platform::MillisecondTicks(), static_cast<std::uint32_t>(platform::MicrosecondTicks() / 1000));
}
