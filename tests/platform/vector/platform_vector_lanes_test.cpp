// The vector-lane forms of the element and reduction functions against the plain loops they
// replace, bit for bit: every length from 1 to 37 at four alignments, over values that hold the
// cases lanes can get wrong (NaN, both zeros, infinities, negatives, denormals).
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "platform/vector/PlatformVector.h"
#include "platform/vector/PlatformVectorAnalysis.h"

namespace {

using namespace platform;

std::uint32_t Bits(float x) { return std::bit_cast<std::uint32_t>(x); }

// Mostly ordinary values, with special ones sprinkled in at a rate the pattern picks.
std::vector<float> Values(std::mt19937& random, int count, int pattern) {
  const float specials[] = {std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::quiet_NaN(),
                            0.0f, -0.0f, std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(), 1e-40f, -1e-40f};
  std::uniform_real_distribution<float> plain(pattern == 2 ? -2.0f : 0.0f, 2.0f);
  std::uniform_int_distribution<int> pick(0, 7);
  std::vector<float> values(count);
  for (float& v : values) {
    v = plain(random);
    if (pattern == 1 && pick(random) == 0) v = specials[pick(random)];
    if (pattern == 3) v = pick(random) < 4 ? 0.0f : -0.0f;  // the largest is a zero of either sign
    if (pattern == 4) v = -plain(random);                     // nothing above 0
  }
  return values;
}

float ScalarMaxAbs(const float* x, int n) {
  float high = 0.0f;
  for (int i = 0; i < n; ++i) high = std::fabs(x[i]) > high ? std::fabs(x[i]) : high;
  return high;
}

float ScalarMax(const float* x, int n) {
  int high = 0;
  for (int i = 1; i < n; ++i) {
    if (x[i] > x[high]) high = i;
  }
  return x[high];
}

TEST(PlatformVectorLanes, LaneFormsMatchThePlainLoopsBitForBit) {
  std::mt19937 random(11);
  for (int pattern = 0; pattern < 5; ++pattern) {
    for (int offset = 0; offset < 4; ++offset) {
      for (int n = 1; n <= 37; ++n) {
        const std::vector<float> buffer = Values(random, n + offset, pattern);
        const float* x = buffer.data() + offset;
        SCOPED_TRACE(testing::Message() << "pattern " << pattern << ", offset " << offset << ", length " << n);

        float maxAbs = 9.0f;
        float maximum = 9.0f;
        ASSERT_EQ(VectorMaxAbs(x, n, &maxAbs), VectorOk);
        ASSERT_EQ(VectorMax(x, n, &maximum), VectorOk);
        EXPECT_EQ(Bits(maxAbs), Bits(ScalarMaxAbs(x, n)));
        EXPECT_EQ(Bits(maximum), Bits(ScalarMax(x, n)));

        std::vector<float> roots(x, x + n);
        ASSERT_EQ(VectorSqrtInPlace(roots.data(), n), VectorOk);
        std::vector<float> floored(x, x + n);
        ASSERT_EQ(VectorThresholdBelowInPlace(floored.data(), n, 0.5f), VectorOk);
        for (int i = 0; i < n; ++i) {
          const float root = std::sqrt(x[i]);
          // A negative gives some NaN in either form; its sign bit is the hardware's business.
          if (std::isnan(root)) {
            EXPECT_TRUE(std::isnan(roots[i])) << i;
          } else {
            EXPECT_EQ(Bits(roots[i]), Bits(root)) << i;
          }
          EXPECT_EQ(Bits(floored[i]), Bits(x[i] < 0.5f ? 0.5f : x[i])) << i;
        }
      }
    }
  }
}

}  // namespace
