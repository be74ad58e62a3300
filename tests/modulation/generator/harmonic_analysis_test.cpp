/*
 * Checks how YSignalGenerator gets harmonics, drawn from a seed or measured from a table, against
 * results worked out here. GenerateHarmonics reads its values from a HarmonicSettings and writes
 * Magnitudes and Phases into the same object, so a test sets the values, calls it and reads the
 * result back. The analysis tests go the other way: a shape becomes magnitudes and phases, and the
 * table rendered from them is compared with the shape.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "modulation/generator/ShapeCatalogue.h"
#include "modulation/generator/YSignalGenerator.h"

namespace harmonic_analysis_test {

namespace {

constexpr int N = 8192;
constexpr int H = 256;

// The harmonic generator's source, written out from its rule.
struct SeededDraws {
  // The multiplications wrap at 2^64 and the rule relies on it, so the type must stay 64-bit
  // unsigned. Seed 0 starts from s = 0, and its first draw is 2531011 / 2^64, almost zero.
  std::uint64_t s;
  explicit SeededDraws(std::int64_t seed) {
    const auto v = static_cast<std::uint64_t>(seed);
    s = v * (v + 1) * 0xABCDEF12ull;
  }
  double Unit() {
    s = s * 214013ull + 2531011ull;
    return std::ldexp(static_cast<double>(s), -64);
  }
};

// A generator whose harmonics are exactly the given sample magnitudes: SampleRatio 1 skips the
// generation, so only the normalisation and the post-processing act.
YSignalGenerator::HarmonicSettings FromSample(YSignalGenerator& g, const std::vector<float>& magnitudes) {
  g.SampleAvailable = true;
  // Cleared first because a test may use one generator twice, and a longer earlier sample would
  // leave its tail behind. The copy below has no bound, so the list must fit the array.
  std::fill(std::begin(g.SampleMagnitudes), std::end(g.SampleMagnitudes), 0.0f);
  std::copy(magnitudes.begin(), magnitudes.end(), g.SampleMagnitudes);
  YSignalGenerator::HarmonicSettings h;
  h.SampleRatio = 1.0;
  return h;
}

// Subtracts both means and divides by both spreads, so an offset or a positive gain between the
// tables does not change the result. A constant table gives 0 / 0, a NaN, which fails a
// greater-than check.
double Correlation(const float* a, const float* b) {
  double ab = 0.0, aa = 0.0, bb = 0.0, ma = 0.0, mb = 0.0;
  for (int i = 0; i < N; ++i) {
    ma += a[i];
    mb += b[i];
  }
  ma /= N;
  mb /= N;
  for (int i = 0; i < N; ++i) {
    ab += (a[i] - ma) * (b[i] - mb);
    aa += (a[i] - ma) * (a[i] - ma);
    bb += (b[i] - mb) * (b[i] - mb);
  }
  return ab / std::sqrt(aa * bb);
}

}  // namespace

TEST(GenerateHarmonics, NeutralValuesGiveTheLevelDrawsOfTheSeed) {
  for (std::int64_t seed : {0ll, 1ll, 123456789ll, 4294967294ll}) {
    SCOPED_TRACE(seed);
    YSignalGenerator g;
    g.Seed = seed;
    YSignalGenerator::HarmonicSettings h;
    h.Harmonicity = 0.0;
    h.Slope = 0.0;
    h.Fullness = 1.0;
    h.FundamentalMinimum = 0.25;
    g.GenerateHarmonics(h);
    SeededDraws d(seed);
    std::vector<double> levels(H), phases(H, 0.0);
    // The order of the draws matters: one for the fundamental's level, then phase before level for
    // each further harmonic, 511 in all. With the minimum at 0.25, a draw of 0.5 gives 0.25 + 0.75
    // · 0.5 = 0.625.
    levels[0] = static_cast<float>(0.25 + 0.75 * d.Unit());
    for (int i = 1; i < H; ++i) {
      phases[i] = static_cast<float>(d.Unit());
      levels[i] = static_cast<float>(d.Unit());
    }
    const double peak = *std::max_element(levels.begin(), levels.end());
    for (int i = 0; i < H; ++i) {
      ASSERT_NEAR(h.Magnitudes[i], levels[i] / peak, 1e-6) << i;
      ASSERT_FLOAT_EQ(h.Phases[i], static_cast<float>(phases[i])) << i;
    }
  }
}

TEST(GenerateHarmonics, EqualSeedsAndValuesGiveEqualHarmonics) {
  YSignalGenerator a, b;
  a.Seed = b.Seed = 42;
  YSignalGenerator::HarmonicSettings ha, hb;
  ha.Harmonicity = hb.Harmonicity = 0.8;
  ha.Slope = hb.Slope = -0.7;
  ha.Noise = hb.Noise = 0.3;
  a.GenerateHarmonics(ha);
  b.GenerateHarmonics(hb);
  EXPECT_TRUE(std::equal(ha.Magnitudes, ha.Magnitudes + H, hb.Magnitudes));
  EXPECT_TRUE(std::equal(ha.Phases, ha.Phases + H, hb.Phases));
  b.Seed = 43;
  YSignalGenerator::HarmonicSettings hc = YSignalGenerator::HarmonicSettings();
  hc.Harmonicity = 0.8;
  hc.Slope = -0.7;
  hc.Noise = 0.3;
  b.GenerateHarmonics(hc);
  EXPECT_FALSE(std::equal(ha.Magnitudes, ha.Magnitudes + H, hc.Magnitudes));
  for (float m : hc.Magnitudes) ASSERT_TRUE(m >= 0.0f && m <= 1.0f);
}

// The fundamental's level is minimum + (1 − minimum) · draw, here 1 + 0 · draw, so no draw can
// lower it and the comparison can be exact.
TEST(GenerateHarmonics, FundamentalMinimumOneGivesTheFundamentalFullLevel) {
  for (double harmonicity : {-1.0, -0.3, 0.2, 0.5, 1.0}) {
    YSignalGenerator g;
    YSignalGenerator::HarmonicSettings h;
    h.Harmonicity = harmonicity;
    h.FundamentalMinimum = 1.0;
    g.GenerateHarmonics(h);
    EXPECT_EQ(h.Magnitudes[0], 1.0f) << harmonicity;
  }
}

TEST(GenerateHarmonics, PostProcessingSteps) {
  // The leading 1.0 is already the peak, so normalising changes nothing, and 0.44 and 0.46 lie on
  // either side of the gate at 0.45.
  const std::vector<float> input = {1.0f, 0.44f, 0.46f, 0.5f, 0.6f, 0.1f};
  // Turning point of the compression at amount 0.5: r = 0.2505. Levels below it are scaled by (1 −
  // r) / r, so 0.1 becomes about 0.299; those above run from 1 − r up to 1, so 0.5 becomes about
  // 0.833.
  const float r = static_cast<float>(0.5 - 0.499 * 0.5);
  const struct {
    const char* name;
    double YSignalGenerator::HarmonicSettings::*value;
    double amount;
    std::vector<float> expected;
  } rows[] = {
      {"none", &YSignalGenerator::HarmonicSettings::Sharpen, 0.0, input},
      {"sharpen squares", &YSignalGenerator::HarmonicSettings::Sharpen, 0.5,
       {1.0f, 0.44f * 0.44f, 0.46f * 0.46f, 0.25f, 0.36f, 0.01f}},
      {"clean gates below 0.45", &YSignalGenerator::HarmonicSettings::Clean, 0.5,
       {1.0f, 0.0f, (0.46f - 0.45f) * 9.999998f, 0.5f, 0.6f, 0.0f}},
      {"compress knee", &YSignalGenerator::HarmonicSettings::Compress, 0.5,
       {1.0f, (0.44f - r) * r / (1 - r) + (1 - r), (0.46f - r) * r / (1 - r) + (1 - r),
        (0.5f - r) * r / (1 - r) + (1 - r), (0.6f - r) * r / (1 - r) + (1 - r), 0.1f * (1 - r) / r}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    YSignalGenerator g;
    YSignalGenerator::HarmonicSettings h = FromSample(g, input);
    h.*row.value = row.amount;
    g.GenerateHarmonics(h);
    for (std::size_t i = 0; i < row.expected.size(); ++i) EXPECT_NEAR(h.Magnitudes[i], row.expected[i], 2e-6) << i;
    for (std::size_t i = row.expected.size(); i < H; ++i) ASSERT_EQ(h.Magnitudes[i], 0.0f) << i;
  }
}

TEST(GenerateHarmonics, HarmonizeFeedsTheOctavesWhileTheyStayAudible) {
  YSignalGenerator g;
  YSignalGenerator::HarmonicSettings h = FromSample(g, {1.0f});
  h.Harmonize = 0.5;
  g.GenerateHarmonics(h);
  double expected = 1.0;
  // Each octave receives half of the one below it, so harmonic 256 ends at 0.5^8 = 0.0039, still
  // far above the cut-off.
  for (int harmonic = 1; harmonic <= 256; harmonic *= 2) {
    EXPECT_FLOAT_EQ(h.Magnitudes[harmonic - 1], static_cast<float>(expected)) << harmonic;
    expected *= 0.5;
  }
  for (int i = 0; i < H; ++i) {
    // Harmonic i + 1 is a power of two exactly when this is zero: 4 & 3 = 0, but 6 & 5 = 4.
    const bool octave = ((i + 1) & i) == 0;
    if (!octave) {
      ASSERT_EQ(h.Magnitudes[i], 0.0f) << i;
    }
  }
  // A weak harmonic's chain stops once the added value falls below 1e-5.
  YSignalGenerator::HarmonicSettings weak = FromSample(g, {1.0f, 0.0f, 3e-5f});
  // The chain 3, 6, 12 shares no harmonic with the fundamental's 1, 2, 4, so its small values can
  // be read on their own.
  weak.Harmonize = 0.5;
  g.GenerateHarmonics(weak);
  EXPECT_NEAR(weak.Magnitudes[5], 1.5e-5, 1e-10);   // harmonic 6
  EXPECT_NEAR(weak.Magnitudes[11], 7.5e-6, 1e-10);  // harmonic 12: added, then the chain ends
  EXPECT_EQ(weak.Magnitudes[23], 0.0f);
}

TEST(AnalyzeToHarmonics, ConvertingTheSineGivesOneHarmonic) {
  YSignalGenerator g;
  g.ConvertToHarmonics();
  EXPECT_EQ(g.Mode, 1);
  EXPECT_EQ(g.Count, 256);
  EXPECT_FLOAT_EQ(g.EditedHarmonics.Magnitudes[0], 1.0f);
  EXPECT_NEAR(g.EditedHarmonics.Phases[0], 0.0, 1e-6);
  // Magnitudes are square roots of levels, so a bound of 1e-3 here means a level below 1e-6.
  for (int i = 1; i < H; ++i) ASSERT_LT(g.EditedHarmonics.Magnitudes[i], 1e-3f) << i;
  const float* sine = ShapeCatalogue::Get().Shapes[5];
  for (int i = 0; i < N; ++i) ASSERT_NEAR(g.GetTable()[i], sine[i], 2e-4) << i;
  // In harmonic mode there is nothing to convert.
  g.EditedHarmonics.Magnitudes[0] = 0.5f;
  // The 0.5 acts as a marker: analysing the sine again would put 1.0 back.
  g.ConvertToHarmonics();
  EXPECT_EQ(g.EditedHarmonics.Magnitudes[0], 0.5f);
}

// A regeneration asked for before the conversion (a preset loaded, a host change) would render
// the generator's values over the shape's harmonics, in the table and in the preview.
TEST(AnalyzeToHarmonics, AConversionDropsAPendingRegeneration) {
  YSignalGenerator g;
  g.OnPresetLoaded();
  g.ConvertToHarmonics();
  std::vector<float> preview(N);
  g.RenderPreview(preview.data());
  const float* sine = ShapeCatalogue::Get().Shapes[5];
  for (int i = 0; i < N; ++i) {
    ASSERT_NEAR(g.GetTable()[i], sine[i], 2e-4) << i;
    ASSERT_NEAR(preview[i], sine[i], 2e-4) << i;
  }
}

TEST(AnalyzeToHarmonics, TheSawResynthesisesFromItsHarmonics) {
  YSignalGenerator g;
  g.Edited.Shape = 13.0;
  g.ApplyEditedSettings();
  g.UpdateTable();
  g.ConvertToHarmonics();
  // A correlation instead of an entry by entry check, since a sum of 256 harmonics rings around
  // the saw's jump.
  EXPECT_GT(Correlation(g.GetTable(), ShapeCatalogue::Get().Shapes[13]), 0.99);
  // The saw's harmonics fall as 1/k: the stored magnitudes are their square roots.
  EXPECT_NEAR(g.EditedHarmonics.Magnitudes[1], std::sqrt(0.5), 0.01);
  EXPECT_NEAR(g.EditedHarmonics.Magnitudes[3], std::sqrt(0.25), 0.01);
}

TEST(AnalyzeToHarmonics, PhasesAreInPeriodsFromTheSine) {
  const struct {
    double phase;
    bool normalize;
  } rows[] = {{0.25, true}, {0.5, true}, {0.75, false}, {0.1, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.phase);
    YSignalGenerator g;
    g.Normalize = row.normalize;
    std::vector<float> x(N);
    // Three periods in the table put the whole signal into harmonic 3, index 2. A phase of 0.25
    // makes it a cosine.
    for (int n = 0; n < N; ++n) x[n] = static_cast<float>(0.5 * std::sin(2 * M_PI * (3.0 * n / N + row.phase)));
    float magnitudes[H], phases[H];
    g.AnalyzeToHarmonics(x.data(), magnitudes, phases);
    EXPECT_NEAR(phases[2], row.phase, 1e-5);
    // Without normalising, the level 0.5 is 0.5 · 4096 in the spectrum: the magnitude is √0.5.
    EXPECT_NEAR(magnitudes[2], row.normalize ? 1.0 : std::sqrt(0.5), 1e-5);
    EXPECT_EQ(phases[0], 0.0f);  // no level, no phase
  }
}

}  // namespace harmonic_analysis_test
