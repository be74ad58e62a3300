/*
 * Runs sines and short hand-made buffers through the limiter in place and compares their peaks
 * with its ceiling. Setup fixes the channel count and derives the release from the sample rate;
 * Process then keeps one follower per channel, which carries over from call to call.
 */
#include "plugin/base/YOutputLimiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace {

std::vector<float> Sine(double amplitude, int count, double frequency = 997.0, double rate = 48000.0) {
  std::vector<float> samples(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) samples[i] = static_cast<float>(amplitude * std::sin(2.0 * std::numbers::pi * frequency * i / rate));
  return samples;
}

// The start index lets a caller leave out samples at the front, such as one it has overwritten.
float Peak(const std::vector<float>& samples, std::size_t from = 0) {
  float peak = 0.0f;
  for (std::size_t i = from; i < samples.size(); ++i) peak = std::max(peak, std::fabs(samples[i]));
  return peak;
}

TEST(OutputLimiter, AFullScaleSinePeaksAtTheCeilingAndAQuieterOnePasses) {
  YOutputLimiter limiter;
  limiter.Setup(2, 48000.0);
  EXPECT_DOUBLE_EQ(limiter.GetRelease(), std::exp(-100.0 / 48000.0));
  std::vector<float> loud = Sine(1.0, 4800);
  // One decibel below full scale, about 0.891. It must come out bit for bit unchanged, even though
  // the other channel is being limited in the same call.
  std::vector<float> quiet = Sine(std::pow(10.0, -1.0 / 20.0), 4800);
  const std::vector<float> quietInput = quiet;
  float* channels[2] = {loud.data(), quiet.data()};
  limiter.Process(channels, 2, 4800);
  EXPECT_NEAR(Peak(loud), YOutputLimiter::kCeiling, 1e-6);
  EXPECT_LE(Peak(loud), static_cast<float>(YOutputLimiter::kCeiling));
  EXPECT_EQ(quiet, quietInput);
}

TEST(OutputLimiter, ANonFiniteSampleLeavesTheFollowerSoALoudSineIsStillLimited) {
  YOutputLimiter limiter;
  limiter.Setup(1, 44100.0);
  // The limiter is not set up again between the two values, so the infinity meets the follower
  // that the NaN pass left behind.
  for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    std::vector<float> samples = Sine(4.0, 2000, 440.0, 44100.0);
    samples[10] = bad;
    float* channels[1] = {samples.data()};
    limiter.Process(channels, 1, 2000);
    EXPECT_TRUE(std::isfinite(limiter.GetFollower(0)));
    // The bad sample itself is not judged; the peak is taken from the sample after it.
    samples[10] = 0.0f;
    EXPECT_NEAR(Peak(samples, 11), YOutputLimiter::kCeiling, 1e-6);
  }
}

TEST(OutputLimiter, WithoutARateTheFollowerHasNoReleaseAndChannelsBeyondTheSetupStay) {
  YOutputLimiter limiter;
  limiter.Setup(1, 0.0);
  EXPECT_EQ(limiter.GetRelease(), 0.0);
  std::vector<float> first = {2.0f, 0.5f};
  std::vector<float> second = {2.0f, 0.5f};
  // Two channels are passed to a limiter set up for one, so the second must keep its 2.0.
  float* channels[2] = {first.data(), second.data()};
  limiter.Process(channels, 2, 2);
  // No release: the follower drops to each sample at once.
  EXPECT_EQ(first, (std::vector<float>{static_cast<float>(YOutputLimiter::kCeiling), 0.5f}));
  EXPECT_EQ(second, (std::vector<float>{2.0f, 0.5f}));
}

}  // namespace
