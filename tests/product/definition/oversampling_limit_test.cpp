/*
 * Pins the exponent as the base-2 logarithm of the largest factor, rounded down and held between 0
 * and 10: 3 gives 1, since 2 fits and 4 does not, and 2048 gives 10, not 11.
 */
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "product/OversamplingLimit.h"

namespace {

struct LimitCase {
  std::int32_t maxOversampling;
  std::int32_t exponent;
};

TEST(OversamplingLimit, ExponentFollowsTheLargestFactor) {
  const LimitCase cases[] = {
      {1, 0}, {2, 1}, {3, 1}, {4, 2}, {8, 3}, {16, 4},
      // No definition value turns oversampling on below 2, nor beyond the framework's 1024x.
      {0, 0}, {-8, 0}, {std::numeric_limits<std::int32_t>::min(), 0}, {1024, 10}, {2048, 10},
      {std::numeric_limits<std::int32_t>::max(), 10},
  };
  for (const LimitCase& limit : cases) {
    EXPECT_EQ(OversamplingExponentLimit(limit.maxOversampling), limit.exponent) << limit.maxOversampling;
  }
}

}  // namespace
