/*
 * Checks that Randomize takes its numbers from SharedRandomState in a fixed order and maps them to
 * the settings as expected. Each round sets the shared state, starts Draws from the same number
 * and repeats the draws after the call; equal states at the end show that both took the same
 * number of draws.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "foundation/math/SharedRandomState.h"
#include "modulation/generator/YSignalGenerator.h"

namespace {

// The draws the shared state will give from a known state, taken from a plain copy of its rule.
struct Draws {
  std::uint64_t s;
  std::uint32_t Next() {
    // Keeps 48 bits of state and gives out the upper 32. Without the mask the draws would be the
    // same, but the state would no longer match the shared one.
    s = (s * 25214903917ull + 11ull) & ((1ull << 48) - 1);
    return static_cast<std::uint32_t>(s >> 16);
  }
  double Unit() { return Next() / 4294967295.0; }
  double Bipolar() { return 2.0 * Next() / 4294967295.0 - 1.0; }
};

}  // namespace

TEST(Randomize, FullDrawsFollowTheirOrder) {
  YSignalGenerator g;
  for (std::uint64_t start : {1ull, 12345ull, 987654321ull, 0xFFFFFFFFFFFull}) {
    SCOPED_TRACE(start);
    SharedRandomState = start;
    Draws d{start};
    g.Randomize(1.0);
    const YSignalGenerator::HarmonicSettings& h = g.EditedHarmonics;
    EXPECT_DOUBLE_EQ(h.Harmonicity, 2.0 * std::sqrt(d.Unit()) - 1.0);
    // Kept in a variable because the square uses one draw twice; 0.5 gives −0.5.
    const double slope = d.Unit();
    EXPECT_DOUBLE_EQ(h.Slope, 2.0 * slope * slope - 1.0);
    EXPECT_DOUBLE_EQ(h.Fullness, d.Unit());
    EXPECT_DOUBLE_EQ(h.FundamentalMinimum, std::sqrt(d.Unit()));
    EXPECT_EQ(g.Seed, d.Next());
    // A second draw is taken only when the first is at most 0.5, so a full call uses between 11
    // and 17 draws.
    EXPECT_DOUBLE_EQ(h.Sharpen, d.Unit() > 0.5 ? -1.0 : d.Bipolar());
    for (double value : {h.Noise, h.Clean, h.Compress, h.Harmonize, h.SampleRatio}) {
      EXPECT_DOUBLE_EQ(value, d.Unit() > 0.5 ? 0.0 : d.Unit());
    }
    EXPECT_EQ(SharedRandomState.load(), d.s);
  }
}

TEST(Randomize, PartialMovesStayInRangeAndTakeTenDraws) {
  YSignalGenerator g;
  const struct {
    double amount;
    double fullness;
    double sharpen;
  } rows[] = {{0.0, 0.5, 0.0}, {0.9999, 0.0, -1.0}, {0.5, 1.0, 1.0}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.amount);
    g.EditedHarmonics.Fullness = row.fullness;
    g.EditedHarmonics.Sharpen = row.sharpen;
    const std::int64_t seed = g.Seed;
    SharedRandomState = 777;
    Draws d{777};
    g.Randomize(row.amount);
    d.Bipolar();
    d.Bipolar();
    // The third draw moves the old value by at most the amount; from 0.0 a negative draw stays at
    // 0.
    const double fullness = std::clamp(row.fullness + d.Bipolar() * row.amount, 0.0, 1.0);
    d.Bipolar();
    const double sharpen = std::clamp(row.sharpen + d.Bipolar() * row.amount, -1.0, 1.0);
    for (int i = 0; i < 5; ++i) d.Bipolar();
    EXPECT_DOUBLE_EQ(g.EditedHarmonics.Fullness, fullness);
    EXPECT_DOUBLE_EQ(g.EditedHarmonics.Sharpen, sharpen);
    EXPECT_EQ(SharedRandomState.load(), d.s);
    EXPECT_EQ(g.Seed, seed);
  }
}
