/*
 * Compares the transient detector with a plain model of the same calculation, and checks its
 * set-up values, its limits and its independence of block lengths. The model takes the root of a
 * sliding mean of the power, averages that over a second window and turns the ratio of
 * neighbouring means into a value from 0 to 1. Detect runs a fresh detector over a whole signal,
 * while the split test carries one detector through many blocks, so its state has to survive from
 * call to call. Setup must come before processing, or the output is 0.
 */
#include "modulation/modulators/YTransientDetector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

// Different from 44100, where the rate factor is 1, so the comparison with the model also covers
// the scaling by sample rate.
constexpr double kRate = 48000.0;

// A window of the last n values and their sum: the sum follows each value in and out, and is
// summed again whole once per window so that rounding cannot build up over a long signal.
class SlidingSum {
 public:
  // The window starts full of zeros, so a signal begins as if silence had come before it. The
  // length must be at least 1, because Push reads a slot before it checks the index.
  explicit SlidingSum(std::size_t n) : values_(n, 0.0) {}
  void Push(double x) {
    // The slot about to be overwritten holds the oldest value, so it has to be subtracted before
    // the new one is stored.
    sum_ += x - values_[next_];
    values_[next_] = x;
    if (++next_ < values_.size()) return;
    next_ = 0;
    sum_ = 0.0;
    for (double v : values_) sum_ += v;
  }
  double Sum() const { return sum_; }

 private:
  std::vector<double> values_;
  std::size_t next_ = 0;
  double sum_ = 0.0;
};

// The detector written out with two plain windows of T × rate samples.
std::vector<float> Model(const std::vector<float>& power, bool both, bool enhanced) {
  const double T = 0.05;
  // 0.05 s at 48 kHz gives 2400 samples for each window.
  const auto length = static_cast<std::size_t>(T * kRate);
  const double s = T * T;
  // The full scale for this window time, about 0.0039149, the same number the set-up test expects
  // from GetFullScale.
  const double f = ((6571.60321045 * s + 1110.73858786) * s + 9.19609538838) * s + 0.01040297688 +
                   ((-4340.17949486 * s - 139.423931897) * s - 0.354776623542) * T;
  const double e = kRate / 44100.0;
  SlidingSum powers(length), rms(length);
  double previous = 0.0;
  std::vector<float> out;
  for (float x : power) {
    powers.Push(x);
    // Rounding can leave the running sum slightly below zero after a loud passage, and the root of
    // that would not be a number.
    const double m = std::sqrt(std::max(powers.Sum() / length, 0.0));
    rms.Push(static_cast<float>(m));
    const double mean = rms.Sum() / length;
    // The floors keep silence from dividing 0 by 0: both means become 1e-8, the ratio is 1 and the
    // output is 0.
    const double u = std::max(mean, 1e-8) / std::max(previous, 1e-8);
    previous = mean;
    double g = 0.0;
    if (both) {
      // A fall is turned into the matching rise by inverting the ratio, so halving counts as much
      // as doubling. At 48 kHz the excess is multiplied by about 1.088, so a ratio of roughly
      // 1.0036 from one sample to the next already reaches full scale.
      g = std::min(((u > 1.0 ? u : 1.0 / u) - 1.0) * e, f) / f;
    } else if (u > 1.0) {
      g = std::min((u - 1.0) * e, f) / f;
    }
    out.push_back(static_cast<float>(enhanced ? x * g : g));
  }
  return out;
}

std::vector<float> Steps() {
  // Each level lasts longer than both windows together (4800 samples).
  std::vector<float> power(18000);
  for (std::size_t i = 0; i < power.size(); ++i) power[i] = i < 6000 ? 0.01f : i < 12000 ? 0.5f : 0.02f;
  return power;
}

std::vector<float> Detect(const std::vector<float>& power, bool both, bool enhanced) {
  YTransientDetector detector;
  detector.Setup(kRate);
  std::vector<float> out(power.size());
  if (both) {
    detector.ProcessBoth(power.data(), out.data(), static_cast<std::int32_t>(power.size()), enhanced);
  } else {
    detector.ProcessAttack(power.data(), out.data(), static_cast<std::int32_t>(power.size()), enhanced);
  }
  return out;
}

TEST(TransientDetector, SetupGivesTheWindowAndTheFullScale) {
  YTransientDetector detector;
  EXPECT_EQ(detector.GetWindowTime(), 0.01);
  detector.Setup(44100.0);
  EXPECT_EQ(detector.GetWindowTime(), 0.05);
  EXPECT_NEAR(detector.GetFullScale(), 0.0039149, 1e-7);
  EXPECT_EQ(detector.GetRateFactor(), 1.0);
  // Before a set-up it gives 0, not a division by an empty scale.
  YTransientDetector fresh;
  std::vector<float> block{0.1f, 0.5f, 0.9f};
  // Input and output are the same buffer, so this also covers processing in place.
  fresh.ProcessBoth(block.data(), block.data(), 3, false);
  for (float v : block) EXPECT_EQ(v, 0.0f);
}

TEST(TransientDetector, FollowsTheModelOnSteps) {
  const std::vector<float> power = Steps();
  for (bool both : {false, true}) {
    for (bool enhanced : {false, true}) {
      const std::vector<float> got = Detect(power, both, enhanced);
      const std::vector<float> expected = Model(power, both, enhanced);
      for (std::size_t i = 0; i < got.size(); ++i) {
        // The fixed part of the tolerance covers outputs near 0, and the relative part grows with
        // the larger ones.
        ASSERT_NEAR(got[i], expected[i], 1e-6 + 1e-5 * std::fabs(expected[i]))
            << (both ? "both" : "attack") << (enhanced ? " enhanced" : " basic") << " at " << i;
      }
    }
  }
}

TEST(TransientDetector, RisesAndFallsAsTheLevelSteps) {
  const std::vector<float> power = Steps();
  const std::vector<float> attack = Detect(power, false, false);
  const std::vector<float> both = Detect(power, true, false);
  // Steady before the first step, rising after it, steady again, falling after the second.
  EXPECT_EQ(attack[5999], 0.0f);
  EXPECT_GT(attack[6100], 0.0f);
  EXPECT_GT(both[6100], 0.0f);
  EXPECT_EQ(attack[11999], 0.0f);
  // This mode counts the slightest fall as well, so rounding left in the means may show here,
  // whereas the attack alone is exactly 0.
  EXPECT_NEAR(both[11999], 0.0f, 1e-6f);
  EXPECT_EQ(attack[12100], 0.0f);
  EXPECT_GT(both[12100], 0.0f);
  for (std::size_t i = 0; i < power.size(); ++i) {
    ASSERT_LE(attack[i], 1.0f);
    ASSERT_LE(both[i], 1.0f);
    ASSERT_GE(attack[i], 0.0f);
  }
  const std::vector<float> enhanced = Detect(power, true, true);
  // The enhanced output is the basic one multiplied by the input power at the same sample.
  EXPECT_FLOAT_EQ(enhanced[12100], power[12100] * both[12100]);
}

TEST(TransientDetector, SilenceAndBadInputGiveZero) {
  std::vector<float> power(4000, 0.0f);
  // A single bad value in a running sum would spoil every later output, so neither of these may
  // enter the windows.
  power[100] = std::nanf("");
  power[200] = INFINITY;
  for (bool both : {false, true}) {
    for (float v : Detect(power, both, false)) ASSERT_EQ(v, 0.0f);
  }
}

TEST(TransientDetector, BlocksSplitAnywhereGiveTheSameOutput) {
  std::vector<float> power(8192);
  std::mt19937 random(5);
  std::uniform_real_distribution<float> noise(0.0f, 1.0f);
  // The level changes every 900 samples, less than a window, so the detector is kept busy across
  // the block borders.
  for (std::size_t i = 0; i < power.size(); ++i) power[i] = noise(random) * ((i / 900) % 2 == 0 ? 0.8f : 0.05f);
  for (bool both : {false, true}) {
    const std::vector<float> once = Detect(power, both, true);
    YTransientDetector detector;
    detector.Setup(kRate);
    std::vector<float> split(power.size());
    std::mt19937 lengths(11);
    for (std::size_t done = 0; done < power.size();) {
      // Blocks of 1 to 700 samples, with the last one cut so that the pieces end exactly at the
      // end of the signal.
      const auto n = static_cast<std::int32_t>(std::min<std::size_t>(1 + lengths() % 700, power.size() - done));
      if (both) {
        detector.ProcessBoth(power.data() + done, split.data() + done, n, true);
      } else {
        detector.ProcessAttack(power.data() + done, split.data() + done, n, true);
      }
      done += static_cast<std::size_t>(n);
    }
    for (std::size_t i = 0; i < once.size(); ++i) ASSERT_NEAR(split[i], once[i], 1e-7) << both << " at " << i;
  }
}

}  // namespace
