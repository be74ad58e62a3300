#include "plugin/base/HostSampleGuards.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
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

// The vector lanes and the scalar tail against the plain definition, bit for bit, with every edge
// value at every position of the look's steps of sixteen and of four, and in the tail.
TEST(HostSampleGuards, TheBoundIsThePlainDefinitionInEveryLaneAndTheTail) {
  const float edges[] = {kNaN, -kNaN, kInf, -kInf, 0.0f, -0.0f, 1e-42f, -1e-42f, 99999.99f, -100000.0f,
                         100000.01f, -3.4e38f, 0.5f, std::numeric_limits<float>::min(), 1.0e30f, -7.25f};
  for (std::int32_t count = 0; count <= 39; ++count) {
    for (float edge : edges) {
      for (std::int32_t at = 0; at < count; ++at) {
        std::vector<float> samples(static_cast<std::size_t>(count), 0.125f);
        samples[static_cast<std::size_t>(at)] = edge;
        std::vector<float> expected = samples;
        for (float& x : expected) x = x != x ? 0.0f : std::min(std::max(x, -kHostSampleLimit), kHostSampleLimit);
        BoundForHost(samples.data(), count);
        for (std::int32_t i = 0; i < count; ++i) {
          EXPECT_EQ(std::bit_cast<std::uint32_t>(samples[static_cast<std::size_t>(i)]),
                    std::bit_cast<std::uint32_t>(expected[static_cast<std::size_t>(i)]))
              << "count " << count << ", edge " << edge << " at " << at << ", sample " << i;
        }
      }
    }
  }
}

// The search's vector lanes and its tail against the plain definition: each edge value at every
// position of two groups of four and of the tail.
TEST(HostSampleGuards, TheNonFiniteSearchFindsEachEdgeAtEveryPosition) {
  const float edges[] = {kNaN, -kNaN, kInf, -kInf, std::numeric_limits<float>::max(), -0.0f, 1e-42f, 1.0e30f};
  for (std::int32_t count = 0; count <= 19; ++count) {
    for (float edge : edges) {
      for (std::int32_t at = 0; at < count; ++at) {
        std::vector<float> samples(static_cast<std::size_t>(count), 0.125f);
        samples[static_cast<std::size_t>(at)] = edge;
        EXPECT_EQ(HasNonFiniteSample(samples.data(), count), !std::isfinite(edge))
            << "count " << count << ", edge " << edge << " at " << at;
        // A sample past the count is not looked at.
        EXPECT_FALSE(HasNonFiniteSample(samples.data(), at)) << "count " << at << ", edge " << edge;
      }
    }
  }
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
