#include "platform/PlatformDenormals.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Kept out of the compiler's reach, so the products are computed at run time under the mode.
volatile float tiny = std::numeric_limits<float>::min();
volatile float quarter = 0.25f;

TEST(PlatformDenormals, TheGuardFlushesAndRestoresTheThreadsMode) {
  ASSERT_FALSE(platform::AreDenormalsFlushed());
  EXPECT_GT(tiny * quarter, 0.0f);  // a denormal result
  {
    const platform::DenormalGuard guard;
    EXPECT_TRUE(platform::AreDenormalsFlushed());
    EXPECT_EQ(tiny * quarter, 0.0f);
    {
      const platform::DenormalGuard nested;
      EXPECT_TRUE(platform::AreDenormalsFlushed());
    }
    EXPECT_TRUE(platform::AreDenormalsFlushed());
  }
  EXPECT_FALSE(platform::AreDenormalsFlushed());
  EXPECT_GT(tiny * quarter, 0.0f);
}

}  // namespace
