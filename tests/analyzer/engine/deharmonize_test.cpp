/*
 * Compares Deharmonize with a plainly written reference for several amounts and lengths, then
 * checks the inputs it must return unchanged.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "analyzer/engine/Deharmonize.h"

namespace {

// The emphasis written plainly, out-of-range bins as 0.
std::vector<float> Reference(std::vector<float> x, double a) {
  const int n = static_cast<int>(x.size());
  // The sums read this untouched copy, so the pass for k = 3 uses the original neighbours although
  // x already holds the result of k = 2.
  const std::vector<float> c = x;
  const float m0 = *std::max_element(x.begin(), x.end());
  // The share of the old value that survives: amount 0.5 gives 1/65536, and amount 1 gives 0.
  const float r = static_cast<float>(std::pow(1.0 - a, 16));
  auto at = [&](int i) { return i < n ? c[i] : 0.0f; };
  for (int k = 2; k <= 3; ++k) {
    // For n = 8 and k = 2 this is 6 / 2 + 1 = 4. Bin 4 then sums bins 7 and 8, and bin 8 lies past
    // the end and counts as 0.
    const int last = (n - 2) / k + 1;
    for (int j = 1; j <= last; ++j) {
      float v = at(k * (j - 1) + 1) + at(k * (j - 1) + 2) + (k == 3 ? at(k * (j - 1) + 3) : 0.0f);
      x[j] = x[j] * v + r * (x[j] - x[j] * v);
    }
    x[0] *= r;
    for (int j = last + 1; j < n; ++j) x[j] *= r;
  }
  // Scales the result so that its largest bin equals the largest one before the emphasis.
  const float m1 = *std::max_element(x.begin(), x.end());
  for (float& v : x) v *= m0 / m1;
  return x;
}

}  // namespace

TEST(Deharmonize, MatchesThePlainFormAndKeepsTheMaximum) {
  for (double amount : {0.25, 0.5, 1.0}) {
    for (int n : {7, 8, 64}) {
      SCOPED_TRACE(testing::Message() << "amount " << amount << " n " << n);
      std::vector<float> x(n);
      for (int i = 0; i < n; ++i) x[i] = 0.1f + 0.9f * std::fabs(std::sin(0.7f * i));
      const std::vector<float> expected = Reference(x, amount);
      std::vector<float> scratch(n);
      Deharmonize(x.data(), n, amount, scratch.data());
      for (int i = 0; i < n; ++i) EXPECT_NEAR(x[i], expected[i], 1e-5f) << i;
    }
  }
}

TEST(Deharmonize, LeavesZeroAmountAndSilenceAlone) {
  std::vector<float> x = {1, 2, 3, 4};
  // The peak of 1e-6 is low enough to count as silence, so even the full amount must not touch it.
  std::vector<float> quiet = {1e-6f, 0, 0, 0};
  std::vector<float> scratch(4);
  const auto keep = x;
  const auto keepQuiet = quiet;
  Deharmonize(x.data(), 4, 0.0, scratch.data());
  Deharmonize(quiet.data(), 4, 1.0, scratch.data());
  EXPECT_EQ(x, keep);
  EXPECT_EQ(quiet, keepQuiet);
}
