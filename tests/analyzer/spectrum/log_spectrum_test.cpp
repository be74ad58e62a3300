/*
 * Checks the mapping of FFT magnitudes onto a logarithmic frequency grid, and the in-place
 * exponential. Setup builds the grid, turns each frequency into a fractional bin position and
 * returns a bin limit; Map then fills one output value per grid point. Points before
 * GetFirstSparse lie at most one bin apart and are interpolated, while later ones combine the bins
 * since the previous point. The output buffer therefore has to hold as many values as the grid has
 * points.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>
#include <vector>

#include "analyzer/spectrum/ExpInPlace.h"
#include "analyzer/spectrum/YLogSpectrum.h"

TEST(LogSpectrum, GridOfTheDisplaySpectrum) {
  YLogSpectrum grid;
  ASSERT_TRUE(grid.SetFrequencyRange(1024, 20.0, 20000.0));
  const float* f = grid.GetFrequencies();
  EXPECT_FLOAT_EQ(f[0], 20.0f);
  EXPECT_FLOAT_EQ(f[1023], 20000.0f);
  // 1024 points make 1023 equal steps over three decades, a ratio of about 1.00677.
  // GetPointsPerDecade divides the number of points instead, not of steps: 1024 / 3.
  const double ratio = std::pow(10.0, 3.0 / 1023.0);
  for (int i = 1; i < 1024; ++i) EXPECT_NEAR(f[i] / f[i - 1], ratio, 2e-6) << i;
  EXPECT_DOUBLE_EQ(grid.GetPointsPerDecade(), 1024.0 / 3.0);
}

TEST(LogSpectrum, BinPositions) {
  struct Row {
    int fftSize;
    double rate;
    double firstBin;
    double lastBin;
  };
  // A position is frequency × M / rate: at 48 kHz and 4096 points, 20 Hz lies at bin 1.707 and 20
  // kHz at 1706.67.
  const Row rows[] = {
      {4096, 48000.0, 20.0 * 4096 / 48000, 20000.0 * 4096 / 48000},
      // 20 kHz lies above 32000 / 2 − 1 Hz: the top points sit on the bin of 15999 Hz.
      {4096, 32000.0, 20.0 * 4096 / 32000, 15999.0 * 4096 / 32000},
      // An odd size counts its whole half: M = 2 × (4097 / 2) = 4096.
      {4097, 48000.0, 20.0 * 4096 / 48000, 20000.0 * 4096 / 48000},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.fftSize << " at " << row.rate);
    YLogSpectrum grid;
    const int limit = grid.Setup(row.fftSize, 1024, row.rate, 20.0, 20000.0);
    const float* positions = grid.GetBinPositions();
    EXPECT_FLOAT_EQ(positions[0], static_cast<float>(row.firstBin));
    EXPECT_FLOAT_EQ(positions[1023], static_cast<float>(row.lastBin));
    const int sparse = grid.GetFirstSparse();
    ASSERT_GT(sparse, 0);
    ASSERT_LT(sparse, 1024);
    EXPECT_GT(positions[sparse] - positions[sparse - 1], 1.0f);
    for (int i = 1; i < sparse; ++i) ASSERT_LE(positions[i] - positions[i - 1], 1.0f) << i;
    // The limit follows the first sparse point, not the top of the grid. In the first row steps
    // pass one bin near bin 149, so the limit is far below the 2048 bins of the half spectrum.
    EXPECT_EQ(limit, static_cast<int>(positions[sparse]) + 2);
    EXPECT_EQ(grid.GetBinLimit(), limit);
  }
  YLogSpectrum capped;
  capped.Setup(4096, 1024, 32000.0, 20.0, 20000.0);
  const float top = static_cast<float>(15999.0 * 4096 / 32000);
  int atTop = 0;
  // Exact comparison works because the capped points share one position. The first is ceil(989.94)
  // = 990, so points 990 to 1023 count, 34 in all.
  for (int i = 0; i < 1024; ++i) atTop += capped.GetBinPositions()[i] == top ? 1 : 0;
  // Every point from 15999 Hz up: 20000 / 15999 spans 1023 × log10(1.25) / 3 ≈ 33 points.
  EXPECT_EQ(atTop, 1023 - static_cast<int>(std::ceil(1023.0 * std::log10(15999.0 / 20.0) / 3.0)) + 1);
}

TEST(LogSpectrum, RebuildsOnlyWhatChanged) {
  YLogSpectrum grid;
  grid.Setup(4096, 1024, 48000.0, 20.0, 20000.0);
  // Doubles near 20000 are about 3.6e-12 apart, so this end really differs; the range is compared
  // with a tolerance, and false means the grid was kept.
  EXPECT_FALSE(grid.SetFrequencyRange(1024, 20.0, 20000.0 + 1e-11));
  const float before = grid.GetBinPositions()[1023];
  grid.Setup(4096, 1024, 48000.0, 20.0, 20000.0);
  EXPECT_EQ(grid.GetBinPositions()[1023], before);

  // A changed end rebuilds the grid and the positions.
  grid.Setup(4096, 1024, 48000.0, 20.0, 10000.0);
  EXPECT_FLOAT_EQ(grid.GetFrequencies()[1023], 10000.0f);
  EXPECT_FLOAT_EQ(grid.GetBinPositions()[1023], static_cast<float>(10000.0 * 4096 / 48000));
  // A changed rate only the positions.
  EXPECT_FALSE(grid.SetFrequencyRange(1024, 20.0, 10000.0));
  grid.Setup(4096, 1024, 96000.0, 20.0, 10000.0);
  EXPECT_FLOAT_EQ(grid.GetBinPositions()[1023], static_cast<float>(10000.0 * 4096 / 96000));
}

TEST(LogSpectrum, BadRangesKeepThePreviousGrid) {
  struct Row {
    int n;
    double a;
    double b;
  };
  // Each row breaks one rule: at least one point, a low end above 0 as the logarithm needs, a high
  // end above the low one, and both ends finite.
  const Row rows[] = {{0, 20.0, 20000.0}, {-3, 20.0, 20000.0}, {16, 0.0, 20000.0},     {16, -5.0, 20000.0},
                      {16, 200.0, 200.0}, {16, 300.0, 200.0},  {16, NAN, 20000.0},      {16, 20.0, INFINITY}};
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.n << " " << row.a << " " << row.b);
    YLogSpectrum grid;
    grid.SetFrequencyRange(8, 100.0, 800.0);
    EXPECT_FALSE(grid.SetFrequencyRange(row.n, row.a, row.b));
    // False is also the answer for an unchanged range, so the old grid itself is checked.
    EXPECT_EQ(grid.GetCount(), 8);
    EXPECT_EQ(grid.GetLow(), 100.0);
    EXPECT_FLOAT_EQ(grid.GetFrequencies()[7], 800.0f);
  }
  YLogSpectrum single;
  // One point has no steps to divide the range by; it sits at the low end.
  ASSERT_TRUE(single.SetFrequencyRange(1, 440.0, 880.0));
  EXPECT_EQ(single.GetFrequencies()[0], 440.0f);
}

namespace {

// The grid of a 256-point FFT at 8 kHz: bins 31.25 Hz apart, so the grid from 20 Hz to 4 kHz has
// a dense low part and a sparse top part.
struct SmallGrid : testing::Test {
  // The top point lies at bin 3900 × 256 / 8000 = 124.8, within the 128 magnitudes and below the
  // 3999 Hz cap, so no points pile up on one bin.
  void SetUp() override { grid.Setup(256, 64, 8000.0, 20.0, 3900.0); }
  YLogSpectrum grid;
};

}  // namespace

TEST_F(SmallGrid, MapInterpolatesTheDensePartAndCombinesTheSparsePart) {
  const int sparse = grid.GetFirstSparse();
  ASSERT_GT(sparse, 2);
  ASSERT_LT(sparse, 64);
  std::vector<float> bins(128);
  // The sawtooth from 1 to 2.5 offers both slopes and peaks, and stays above 0 so that its
  // logarithms exist.
  for (int i = 0; i < 128; ++i) bins[static_cast<std::size_t>(i)] = 1.0f + 0.25f * static_cast<float>(i % 7);
  std::vector<float> maxima(64);
  std::vector<float> means(64);
  std::vector<float> linear(64);
  // The third argument picks the maximum or the mean for sparse points; the fourth interpolates
  // the values themselves instead of their logarithms.
  grid.Map(bins.data(), maxima.data(), true, false);
  grid.Map(bins.data(), means.data(), false, false);
  grid.Map(bins.data(), linear.data(), true, true);
  const float* positions = grid.GetBinPositions();
  for (int p = 0; p < 64; ++p) {
    SCOPED_TRACE(p);
    if (p < sparse) {
      const int b = static_cast<int>(positions[p]);
      const float d = positions[p] - static_cast<float>(b);
      const float e = bins[static_cast<std::size_t>(b)];
      const float f = bins[static_cast<std::size_t>(b) + 1];
      // On a monotonic stretch the line, in the log domain or directly.
      const bool peak = b >= 1 && ((e > bins[static_cast<std::size_t>(b) - 1] && e > f) ||
                                   (e < f && f > bins[static_cast<std::size_t>(b) + 2]));
      if (!peak) {
        EXPECT_NEAR(maxima[static_cast<std::size_t>(p)], std::exp(std::log(e) + d * (std::log(f) - std::log(e))), 1e-5);
        EXPECT_NEAR(linear[static_cast<std::size_t>(p)], e + d * (f - e), 1e-6);
      } else {
        EXPECT_GE(maxima[static_cast<std::size_t>(p)], std::min(e, f) - 1e-5f);
      }
    } else {
      // Cells are half-open, so neighbours share no bin: positions 40.2 and 42.7 give bins 40 and
      // 41. A step above one bin keeps the cell from being empty, so the mean never divides by 0.
      const int from = static_cast<int>(positions[p - 1]);
      const int to = static_cast<int>(positions[p]);
      float largest = 0.0f;
      double sum = 0.0;
      for (int k = from; k < to; ++k) {
        largest = std::max(largest, bins[static_cast<std::size_t>(k)]);
        sum += bins[static_cast<std::size_t>(k)];
      }
      EXPECT_EQ(maxima[static_cast<std::size_t>(p)], largest);
      EXPECT_NEAR(means[static_cast<std::size_t>(p)], sum / (to - from), 1e-6);
    }
  }
}

TEST_F(SmallGrid, MapUsesTheCubicAroundAPeakAndTheLineOnSlopes) {
  std::vector<float> bins(128, 1.0f);
  bins[10] = 100.0f;
  std::vector<float> out(64);
  grid.Map(bins.data(), out.data(), true, true);
  const float* positions = grid.GetBinPositions();
  int cubics = 0;
  for (int p = 0; p < grid.GetFirstSparse(); ++p) {
    const int b = static_cast<int>(positions[p]);
    const double d = positions[p] - static_cast<float>(b);
    const auto at = [&](int k) { return static_cast<double>(bins[static_cast<std::size_t>(k)]); };
    double expected = at(b) + d * (at(b + 1) - at(b));
    if (b == 9 || b == 10) {
      // Catmull-Rom in its Hermite form: tangents (next − previous) / 2.
      const double m0 = (at(b + 1) - at(b - 1)) / 2.0;
      const double m1 = (at(b + 2) - at(b)) / 2.0;
      const double d2 = d * d;
      const double d3 = d2 * d;
      // At 9.5 the tangents are 49.5 and 0, giving 0.5 + 0.125 × 49.5 + 50 = 56.69, where the line
      // would give 50.5.
      expected = (2 * d3 - 3 * d2 + 1) * at(b) + (d3 - 2 * d2 + d) * m0 + (-2 * d3 + 3 * d2) * at(b + 1) + (d3 - d2) * m1;
      ++cubics;
    }
    EXPECT_NEAR(out[static_cast<std::size_t>(p)], expected, 1e-4 * std::fabs(expected)) << p;
  }
  // Without a grid point between bins 9 and 11 the cubic would go untested.
  EXPECT_GT(cubics, 0);
}

TEST(LogSpectrum, MapGivesZerosAboveTheLastBinAndStaysInsideTheBins) {
  // 32 points up to 20 kHz at 16 kHz: those from 7999 Hz up sit on one bin, so their cells are
  // empty.
  YLogSpectrum grid;
  grid.Setup(64, 32, 16000.0, 20.0, 20000.0);
  ASSERT_LT(grid.GetFirstSparse(), 28);
  std::vector<float> bins(32, 2.0f);
  // The −1 would show up in any point that Map left unwritten.
  std::vector<float> out(32, -1.0f);
  grid.Map(bins.data(), out.data(), true, false);
  // The last two points both sit at 7999 × 64 / 16000 = 31.996, so the cell runs from bin 31 to
  // bin 31 and holds nothing.
  EXPECT_EQ(out[31], 0.0f);
  EXPECT_EQ(out[grid.GetFirstSparse()], 2.0f);
  for (float v : out) EXPECT_TRUE(v == 0.0f || std::fabs(v - 2.0f) < 1e-5f) << v;

  // A grid denser than the bins everywhere reaches one bin past the magnitudes.
  YLogSpectrum dense;
  dense.Setup(64, 2048, 16000.0, 20.0, 20000.0);
  // The widest step is only about 0.11 bins, so no point is sparse and the index equals the count.
  ASSERT_EQ(dense.GetFirstSparse(), 2048);
  EXPECT_EQ(dense.GetBinLimit(), 33);
  std::vector<float> many(2048);
  dense.Map(bins.data(), many.data(), true, false);
  EXPECT_NEAR(many[2047], 2.0f, 1e-5f);
}

// The vector exponential against std::exp over the range the log spectra reach and past both ends
// of float's: every value within one float step, the ends and a NaN exactly as std::exp gives them.
TEST(LogSpectrum, ExpInPlaceGivesWhatStdExpGives) {
  std::vector<float> x;
  for (float v = -120.0f; v <= 100.0f; v += 0.0137f) x.push_back(v);
  // These straddle float's limits: e^88.7 is finite and e^88.8 overflows, e^−103.9 still rounds to
  // the smallest subnormal and e^−104 to 0.
  const float specials[] = {0.0f, -0.0f, 1e-30f, -1e-30f, 88.7f, 88.8f, -87.3f, -103.9f, -104.0f, -400.0f,
                            -1e30f, 1e30f, std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
  x.insert(x.end(), std::begin(specials), std::end(specials));
  std::vector<float> y = x;
  ExpInPlace(y.data(), static_cast<std::int32_t>(y.size()));
  for (std::size_t i = 0; i < x.size(); ++i) {
    const float expected = std::exp(x[i]);
    // The one-step tolerance fails here: infinity minus infinity is NaN, and a step above 0 would
    // let a subnormal pass for zero.
    if (std::isinf(expected) || expected == 0.0f) {
      EXPECT_EQ(y[i], expected) << x[i];
    } else {
      EXPECT_LE(std::fabs(y[i] - expected), std::nextafter(expected, INFINITY) - expected) << x[i];
    }
  }
  float nan = std::numeric_limits<float>::quiet_NaN();
  ExpInPlace(&nan, 1);
  EXPECT_TRUE(std::isnan(nan));
}

TEST(LogSpectrum, SwapExchangesGridsAndPositions) {
  YLogSpectrum coarse;
  const int coarseLimit = coarse.Setup(1024, 64, 48000.0, 50.0, 10000.0);
  YLogSpectrum fine;
  const int fineLimit = fine.Setup(4096, 1024, 44100.0, 20.0, 20000.0);
  // Comparing addresses after the swap shows that the storage itself changes hands. A pointer
  // fetched earlier then belongs to the other object.
  const float* coarseFrequencies = coarse.GetFrequencies();
  const float* fineFrequencies = fine.GetFrequencies();
  std::vector<float> bins(512);
  for (std::size_t i = 0; i < bins.size(); ++i) bins[i] = 1.0f + static_cast<float>(i % 7);
  std::vector<float> expected(64);
  coarse.Map(bins.data(), expected.data(), false, false);
  coarse.Swap(fine);
  EXPECT_EQ(coarse.GetCount(), 1024);
  EXPECT_EQ(coarse.GetFrequencies(), fineFrequencies);
  EXPECT_EQ(coarse.GetBinLimit(), fineLimit);
  EXPECT_EQ(coarse.GetFFTSize(), 4096);
  EXPECT_EQ(coarse.GetRate(), 44100.0);
  EXPECT_EQ(coarse.GetHigh(), 20000.0);
  EXPECT_EQ(fine.GetCount(), 64);
  EXPECT_EQ(fine.GetFrequencies(), coarseFrequencies);
  EXPECT_EQ(fine.GetBinLimit(), coarseLimit);
  EXPECT_EQ(fine.GetFFTSize(), 1024);
  EXPECT_EQ(fine.GetLow(), 50.0);
  std::vector<float> swapped(64);
  // The same grid on the same bins must give identical floats, so no tolerance is needed. The
  // output needs 64 values here, since the count moved with the grid.
  fine.Map(bins.data(), swapped.data(), false, false);
  EXPECT_EQ(swapped, expected);
}
