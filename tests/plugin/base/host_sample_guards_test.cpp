#include "plugin/base/HostSampleGuards.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(HostSampleGuards, TheBoundMapsNaNToZeroAndClampsEverythingElse) {
  std::vector<float> samples = {kNaN, kInf, -kInf, 1.0e6f, -1.0e6f, 100000.0f, -0.25f, 0.0f, -kNaN};
  BoundForHost(samples.data(), static_cast<std::int32_t>(samples.size()));
  EXPECT_EQ(samples, (std::vector<float>{0.0f, 100000.0f, -100000.0f, 100000.0f, -100000.0f, 100000.0f, -0.25f, 0.0f, 0.0f}));
}

TEST(HostSampleGuards, NonFiniteSamplesAreFoundAndCopiedAsZero) {
  std::vector<float> samples(37, 0.5f);
  EXPECT_FALSE(HasNonFiniteSample(samples.data(), 37));
  EXPECT_FALSE(HasNonFiniteSample(samples.data(), 0));
  samples[36] = -kInf;
  EXPECT_TRUE(HasNonFiniteSample(samples.data(), 37));
  EXPECT_FALSE(HasNonFiniteSample(samples.data(), 36));
  samples[3] = kNaN;
  samples[4] = std::numeric_limits<float>::max();
  std::vector<float> copy(37, 9.0f);
  CopyFiniteSamples(samples.data(), copy.data(), 37);
  EXPECT_EQ(copy[3], 0.0f);
  EXPECT_EQ(copy[4], std::numeric_limits<float>::max());
  EXPECT_EQ(copy[36], 0.0f);
  EXPECT_EQ(copy[0], 0.5f);
}

}  // namespace
