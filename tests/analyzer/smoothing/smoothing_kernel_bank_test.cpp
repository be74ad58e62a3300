/*
 * Checks how a width range becomes a bank of smoothing kernels, which calls grow, shrink or empty
 * that bank, and what coefficients a kernel holds. SetSmoothness turns two fractions into the
 * range, and the bank picks the number of kernels and their widths from it. The last test compares
 * a kernel's averaging and peak passes with plain sums over the same coefficients, with the
 * input's end values repeated beyond its edges.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "analyzer/smoothing/YSmoothingKernel.h"
#include "analyzer/smoothing/YSmoothingKernelBank.h"

namespace {

// What the analyzer hands the bank for its "Smoothness" and "MinSmoothness".
void SetSmoothness(YSmoothingKernelBank& bank, double smoothness, double minSmoothness) {
  // Smoothness is a fraction of 1024 points and the minimum a fraction of the widest: 0.05 and 0.1
  // give 51.2 and 5.12. The argument order matters for NaN: std::min returns its first argument
  // when the comparison fails, so NaN reaches the bank instead of becoming 1024.
  const double widest = std::min(smoothness * 1024.0, 1024.0);
  bank.SetWidthRange(minSmoothness * widest, widest);
}

}  // namespace

TEST(SmoothingKernelBank, KernelWidthsGrowQuadratically) {
  struct Row {
    double smoothness;
    double minSmoothness;
    std::vector<double> widths;
  };
  const double c = 5.12;
  const double d = 51.2;
  // For a range lo to hi, g = ceil(log2(hi / lo)) gives g + 1 kernels of width lo + (hi − lo) × i²
  // / g². A ratio of 10 gives g = 4 and five kernels, a ratio of 1 a single one. The rows with a
  // widest width of 1, 0.512, below zero or NaN must leave the bank empty.
  const Row rows[] = {
      {0.05, 1.0, {51.2}},
      {0.05, 0.1, {c, c + (d - c) / 16, c + 4 * (d - c) / 16, c + 9 * (d - c) / 16, d}},
      {1.0 / 1024, 1.0, {}},
      {0.0005, 0.5, {}},
      {-0.2, 0.5, {}},
      {std::numeric_limits<double>::quiet_NaN(), 0.5, {}},
      // Widths 2 to 1024: g = ceil(log2 512) = 9.
      {1.0, 2.0 / 1024, {2, 2 + 1022.0 / 81, 2 + 4 * 1022.0 / 81, 2 + 9 * 1022.0 / 81, 2 + 16 * 1022.0 / 81,
                         2 + 25 * 1022.0 / 81, 2 + 36 * 1022.0 / 81, 2 + 49 * 1022.0 / 81, 2 + 64 * 1022.0 / 81, 1024}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "smoothness " << row.smoothness << " min " << row.minSmoothness);
    YSmoothingKernelBank bank;
    SetSmoothness(bank, row.smoothness, row.minSmoothness);
    ASSERT_EQ(bank.GetCount(), static_cast<int>(row.widths.size()));
    for (int i = 0; i < bank.GetCount(); ++i) {
      YSmoothingKernel& kernel = bank.GetKernel(i);
      const double width = row.widths[static_cast<std::size_t>(i)];
      EXPECT_NEAR(kernel.GetWidth(), width, 1e-9) << i;
      // The half width is the width rounded up. Taking off 1e-9 first keeps a rounding error from
      // adding a step: 2.0000000001 would otherwise expect 7 coefficients instead of 5.
      EXPECT_EQ(kernel.GetCount(), 2 * static_cast<int>(std::ceil(width - 1e-9)) + 1) << i;
    }
  }
  YSmoothingKernelBank bank;
  SetSmoothness(bank, 0.05, 1.0);
  EXPECT_EQ(bank.GetKernel(0).GetCount(), 105);
}

TEST(SmoothingKernelBank, ShrinkingDeletesTheSurplusAndARepeatedRangeKeepsTheCurve) {
  YSmoothingKernelBank bank;
  SetSmoothness(bank, 0.05, 0.1);
  ASSERT_EQ(bank.GetCount(), 5);
  ASSERT_TRUE(bank.GetCurve().Build(bank.GetSmoothnessEnvelope(), false, true));
  ASSERT_GT(bank.GetCurve().GetSegmentCount(), 0);
  EXPECT_NEAR(bank.GetCurve().GetValue(0.0), 1.0, 1e-9);
  EXPECT_NEAR(bank.GetCurve().GetValue(1.0), 0.0, 1e-9);

  // Setting the same range again must not discard the built curve; the different range below
  // empties it along with the surplus kernels.
  SetSmoothness(bank, 0.05, 0.1);
  EXPECT_EQ(bank.GetCount(), 5);
  EXPECT_GT(bank.GetCurve().GetSegmentCount(), 0);

  SetSmoothness(bank, 0.05, 1.0);
  EXPECT_EQ(bank.GetCount(), 1);
  EXPECT_EQ(bank.GetCurve().GetSegmentCount(), 0);

  // Resize only grows the bank, adding kernels of width 1, and Truncate only shrinks it; a
  // negative count empties it.
  bank.Resize(3, false);
  EXPECT_EQ(bank.GetCount(), 3);
  EXPECT_EQ(bank.GetKernel(2).GetWidth(), 1.0);
  bank.Resize(1, false);
  EXPECT_EQ(bank.GetCount(), 3);
  bank.Truncate(5, false);
  EXPECT_EQ(bank.GetCount(), 3);
  bank.Truncate(-1, false);
  EXPECT_EQ(bank.GetCount(), 0);
}

TEST(SmoothingKernel, Coefficients) {
  YSmoothingKernel narrow(1.0);
  ASSERT_EQ(narrow.GetCount(), 3);
  // The weight at distance k is exp(−(2k / width)²), so width 1 has e⁻⁴, 1, e⁻⁴. Their sum, about
  // 1.0366, is kept as the total weight, and dividing by it makes the middle coefficient about
  // 0.9647.
  const double sum = 1.0 + 2.0 * std::exp(-4.0);
  EXPECT_NEAR(narrow.GetCoefficients()[0], std::exp(-4.0) / sum, 1e-7);
  EXPECT_NEAR(narrow.GetCoefficients()[1], 1.0 / sum, 1e-7);
  EXPECT_NEAR(narrow.GetCoefficients()[2], std::exp(-4.0) / sum, 1e-7);
  EXPECT_NEAR(narrow.GetTotalWeight(), sum, 1e-7);

  for (const double width : {2.5, 17.0, 51.2}) {
    SCOPED_TRACE(width);
    YSmoothingKernel bell(width);
    const int d = bell.GetHalfWidth();
    double total = 0.0;
    for (int i = 0; i < bell.GetCount(); ++i) total += bell.GetCoefficients()[i];
    EXPECT_NEAR(total, 1.0, 1e-6);
    for (int k = 1; k <= d; ++k) {
      EXPECT_EQ(bell.GetCoefficients()[d - k], bell.GetCoefficients()[d + k]) << k;
      EXPECT_NEAR(bell.GetCoefficients()[d - k] / bell.GetCoefficients()[d], std::exp(-std::pow(2.0 * k / width, 2)), 1e-6);
    }

    YSmoothingKernel flat(width);
    flat.Build(width, 1.0);
    // Build replaces the coefficients, so a transform of the former ones must not count as valid.
    EXPECT_FALSE(flat.transformValid);
    for (int i = 0; i < flat.GetCount(); ++i) EXPECT_FLOAT_EQ(flat.GetCoefficients()[i], 1.0f / flat.GetCount()) << i;
  }
}

TEST(SmoothingKernelBank, KernelFormsMatchThePlainWeightedSums) {
  std::vector<float> x(300);
  for (int i = 0; i < 300; ++i) x[i] = 1.0f + std::sin(0.05f * i * i) + (i == 150 ? 5.0f : 0.0f);
  for (double width : {1.0, 2.0, 7.5, 31.0, 64.0}) {
    SCOPED_TRACE(width);
    YSmoothingKernel kernel(width);
    const int h = kernel.GetHalfWidth();
    const float* c = kernel.GetCoefficients();
    const int n = static_cast<int>(x.size());
    // Positions past either end read the nearest end value.
    auto at = [&](int i) { return x[std::clamp(i, 0, n - 1)]; };
    std::vector<float> direct(n), fast(n), peak(n);
    kernel.ApplyAverage(x.data(), direct.data(), n, false);
    kernel.ApplyAverage(x.data(), fast.data(), n, true);
    kernel.ApplyPeak(x.data(), peak.data(), n);
    for (int j = 0; j < n; ++j) {
      double sum = 0.0;
      double top = -1e30;
      for (int t = 0; t <= 2 * h; ++t) {
        sum += c[t] * at(j + t - h);
        top = std::max(top, static_cast<double>(c[t] * at(j + t - h)));
      }
      // A half width of 1 copies the input, although such a kernel has three coefficients.
      if (h <= 1) sum = top = x[j];
      // Multiplying by the total weight undoes the normalization, so the middle coefficient counts
      // as 1 and a peak keeps its height.
      if (h > 1) top *= kernel.GetTotalWeight();
      EXPECT_NEAR(direct[j], sum, 1e-4) << j;
      EXPECT_NEAR(fast[j], sum, 1e-4) << j;
      EXPECT_NEAR(peak[j], top, 1e-4) << j;
    }
  }
}
