/*
 * Checks linear resampling of an array in its own storage, first on short rows with exact results,
 * then on noise and special values against an out-of-place reference. The second test covers the
 * variant that can also raise negative samples to zero and return the sum. It compares bit
 * patterns, so the reference has to interpolate, floor and add in the same order and precision.
 */
#include "dsp/primitives/ResampleArrayLinear.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <ostream>
#include <random>
#include <utility>
#include <vector>

namespace {

struct Row {
  std::vector<float> samples;
  int newLength;
  std::vector<float> expected;
};

// GoogleTest finds this overload by argument-dependent lookup when PrintToString is given a Row,
// so it has to stay in Row's namespace.
void PrintTo(const Row& row, std::ostream* os) {
  *os << row.samples.size() << " samples to " << row.newLength;
}

TEST(ResampleArrayLinear, StretchesInPlaceKeepingBothEnds) {
  // Output i reads position i * (n - 1) / (m - 1): for 4 samples to 7, i = 1 gives 0.5, halfway
  // from 0 to 10, so 5. In the last row the two ends differ by 6e38, beyond float's range, so the
  // difference has to be taken in double.
  const Row rows[] = {
      {{0, 1, 2, 3, 4}, 3, {0, 2, 4}},
      {{1, 2}, 3, {1, 1.5f, 2}},
      {{0, 4}, 5, {0, 1, 2, 3, 4}},
      {{0, 10, 0, 10}, 7, {0, 5, 10, 5, 0, 5, 10}},
      {{3, 5, 8, 1, 9, 2, 7}, 4, {3, 8, 9, 7}},
      {{6}, 4, {6, 6, 6, 6}},
      {{1, 2, 3}, 3, {1, 2, 3}},
      {{1, 2, 3}, 1, {1, 2, 3}},
      {{1, 2, 3}, 0, {1, 2, 3}},
      {{1, 2, 3}, 2, {1, 3, 3}},
      {{-3e38f, 3e38f}, 3, {-3e38f, 0, 3e38f}},
  };
  for (const Row& row : rows) {
    std::vector<float> samples = row.samples;
    // The array must hold the longer of the two lengths, since the stretch happens in place.
    samples.resize(std::max<std::size_t>(samples.size(), row.newLength), -1.0f);
    ResampleArrayLinear(samples.data(), static_cast<int>(row.samples.size()), row.newLength);
    // For new lengths 0 to 2 the expected row is still the full old array, so samples past the new
    // length are checked to be untouched.
    samples.resize(row.expected.size());
    EXPECT_EQ(samples, row.expected) << testing::PrintToString(row);
  }
}

// The same stretch worked out of place, from a copy of the old samples.
std::vector<float> NaiveStretch(const std::vector<float>& old, int m) {
  const int n = static_cast<int>(old.size());
  if (m < 2 || n == m) return old;
  // With separate output the write order cannot matter. In place, growing {0, 4} to 5 from the
  // front would overwrite the 4 at index 1 before index 2 reads it.
  std::vector<float> out(m);
  for (int i = 0; i < m; ++i) {
    if (n == 1 || i == 0) {
      out[i] = old[0];
    } else if (i == m - 1) {
      // The last sample is copied, as its position would be n - 1 and old[k + 1] would lie past
      // the end.
      out[i] = old[n - 1];
    } else {
      const double position = static_cast<double>(i) * (n - 1) / (m - 1);
      const int k = static_cast<int>(position);
      out[i] = static_cast<float>(old[k] + (static_cast<double>(old[k + 1]) - old[k]) * (position - k));
    }
  }
  return out;
}

// Comparing bits tells -0.0 from 0.0 and lets a NaN match itself, neither of which == does.
std::uint32_t BitsOf(float x) {
  std::uint32_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  return bits;
}

TEST(ResampleArrayLinear, AndSumStretchesFloorsAndSumsAsThreeSeparatePasses) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> uniform(-1.0f, 3.0f);
  auto noise = [&](int n) {
    std::vector<float> v(n);
    for (float& x : v) x = uniform(random);
    return v;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::pair<std::vector<float>, int> rows[] = {
      {noise(1000), 1777}, {noise(1777), 1000}, {noise(64), 64},      {noise(2), 9000},
      {noise(9000), 2},    {{-2.0f}, 5},        {noise(5), 1},        {noise(5), 0},
      {{-0.0f, -1.0f, nan, 2.0f}, 7},           {{-0.0f, -1.0f, nan, 2.0f, -5.0f, 1.0f}, 3},
  };
  for (const auto& [old, newLength] : rows) {
    for (bool floorAtZero : {false, true}) {
      SCOPED_TRACE(testing::Message() << old.size() << " to " << newLength << " floor " << floorAtZero);
      std::vector<float> expected = NaiveStretch(old, newLength);
      // Below length 2 the reference returns the whole old array; this cut limits the sum to
      // newLength samples, none at all for 0.
      expected.resize(static_cast<std::size_t>(newLength));
      double expectedSum = 0.0;
      for (float& x : expected) {
        // The comparison is false for NaN and -0.0, so both stay. std::max(0.0f, x) would turn
        // either into 0.0.
        if (floorAtZero && 0.0f > x) x = 0.0f;
        expectedSum += x;
      }
      std::vector<float> samples = old;
      samples.resize(std::max<std::size_t>(old.size(), newLength), -7.0f);
      const double sum = ResampleArrayLinearAndSum(samples.data(), static_cast<int>(old.size()), newLength, floorAtZero);
      for (int i = 0; i < newLength; ++i) EXPECT_EQ(BitsOf(samples[i]), BitsOf(expected[i])) << i;
      if (std::isnan(expectedSum)) {
        EXPECT_TRUE(std::isnan(sum));
      } else {
        EXPECT_EQ(sum, expectedSum);
      }
    }
  }
}

}  // namespace
