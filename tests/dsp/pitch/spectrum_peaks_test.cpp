/*
 * Checks a peak finder against small hand-worked spectra and a spectrum smoother against the same
 * recurrences written out as plain loops. The peak cases share one table, and each runs twice,
 * with and without a bounds array. The smoothing tests compare a short input sample by sample,
 * then a long constant one whose level can be worked out on paper.
 */
#include "dsp/pitch/SpectrumPeaks.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

namespace {

struct PeakCase {
  const char* name;
  std::vector<float> values;
  int maxPeaks;
  std::vector<std::int32_t> peaks;
  std::vector<std::int32_t> bounds;
};

TEST(SpectralPeaks, PeaksStandAboveTwoNeighboursOnEachSide) {
  const PeakCase cases[] = {
      {"too short", {0, 5, 0, 1}, INT_MAX, {}, {4}},
      {"flat top is no peak", {0, 1, 5, 5, 1, 0, 0}, INT_MAX, {}, {7}},
      {"edges are never peaks", {9, 8, 1, 0, 1, 8, 9}, INT_MAX, {}, {7}},
      {"first lowest between", {0, 0, 9, 1, 0, 2, 0, 3, 8, 2, 0}, INT_MAX, {2, 8}, {1, 4, 11}},
      {"limited", {0, 0, 9, 1, 0, 2, 0, 3, 8, 2, 0}, 1, {2}, {1, 11}},
      {"three peaks", {0, 0, 5, 0, 0, 0, 0, 4, 1, 0, 6, 1, 0}, INT_MAX, {2, 7, 10}, {1, 3, 9, 13}},
  };
  for (const PeakCase& c : cases) {
    SCOPED_TRACE(c.name);
    const int count = static_cast<int>(c.values.size());
    std::vector<std::int32_t> peaks(count + 1, -7);
    // There is one bound more than there are peaks, and the last is the value count, even when
    // maxPeaks stops the search early: "limited" expects {1, 11}. The -7 filler exposes entries
    // that were counted but not written.
    std::vector<std::int32_t> bounds(count + 2, -7);
    const int n = FindSpectralPeaks(c.values.data(), count, peaks.data(), bounds.data(), c.maxPeaks);
    EXPECT_EQ(std::vector<std::int32_t>(peaks.begin(), peaks.begin() + n), c.peaks);
    EXPECT_EQ(std::vector<std::int32_t>(bounds.begin(), bounds.begin() + n + 1), c.bounds);
    EXPECT_EQ(FindSpectralPeaks(c.values.data(), count, peaks.data(), nullptr, c.maxPeaks), n);
  }
}

TEST(SpectralPeaks, SmoothingRunsThreeBackwardAndForwardPasses) {
  const std::vector<float> source{0, 1, 4, 2, 0, 3, 0, 0};
  const double rate = 48000.0;
  const int count = static_cast<int>(source.size());
  // The same passes written out in float.
  std::vector<float> expected = source;
  // 48000 * 0.021333... is 1024, so c is 128 for these 8 values and 1 for the 1024 below, where
  // each k is simply its base.
  const double c = rate * 0.021333333333333333 / count;
  for (const double base : {0.7, 0.5, 0.3}) {
    const float k = static_cast<float>(std::pow(base, c));
    float y = 0.0f;
    for (int i = count - 1; i >= 0; --i) expected[i] = y = expected[i] + k * (y - expected[i]);
    y = 0.0f;
    for (int i = 0; i < count; ++i) expected[i] = y = (y + expected[i]) * k;
  }
  std::vector<float> destination(count, -1.0f);
  SmoothSpectrum(source.data(), destination.data(), count, rate);
  for (int i = 0; i < count; ++i) EXPECT_NEAR(destination[i], expected[i], 1e-6f * (1.0f + std::fabs(expected[i]))) << i;
  EXPECT_EQ(source, (std::vector<float>{0, 1, 4, 2, 0, 3, 0, 0}));
  // A constant spectrum comes out scaled by the forward passes' k / (1 − k) each.
  const std::vector<float> flat(1024, 1.0f);
  std::vector<float> smoothed(1024);
  SmoothSpectrum(flat.data(), smoothed.data(), 1024, rate);
  // A backward pass settles at the constant itself, so only the forward gains multiply, here to 1.
  // Index 512 is far enough from both ends for the zero start of each pass to have died away.
  const double gain = (0.7 / 0.3) * (0.5 / 0.5) * (0.3 / 0.7);
  EXPECT_NEAR(smoothed[512], gain, 1e-4);
}

TEST(SpectralPeaks, SmoothingNothingWritesNothing) {
  float destination[2] = {5.0f, 6.0f};
  const float source[2] = {1.0f, 2.0f};
  SmoothSpectrum(source, destination, 0, 48000.0);
  EXPECT_EQ(destination[0], 5.0f);
  EXPECT_EQ(destination[1], 6.0f);
}

}  // namespace
