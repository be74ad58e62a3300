/*
 * Compares the rendered table with a direct sum of sines, then checks known waves, a count and a
 * value out of range, and magnitudes whose squares overflow a float. The first test passes its
 * settings straight to RenderHarmonics; the others go through the generator's own state and
 * UpdateTable.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "modulation/generator/YSignalGenerator.h"

namespace render_harmonics_test {

namespace {

constexpr int N = 8192;

// Σ m² sin(2π(k n / N + φ)), levelled as the table is.
std::vector<double> Additive(const YSignalGenerator::HarmonicSettings& h, int count, bool normalize) {
  std::vector<double> x(N, 0.0);
  for (int i = 0; i < count; ++i) {
    const double m2 = static_cast<double>(h.Magnitudes[i]) * h.Magnitudes[i];
    for (int n = 0; n < N; ++n) x[n] += m2 * std::sin(2.0 * M_PI * ((i + 1.0) * n / N + h.Phases[i]));
  }
  double peak = 0.0;
  for (double v : x) peak = std::max(peak, std::fabs(v));
  // Normalising brings the peak to 1 from either side, except for a practically silent table;
  // otherwise only a peak above 1 is lowered. A peak of 0.4 gets a gain of 2.5 in the first case
  // and 1 in the second.
  const double gain = normalize ? (peak > 1e-10 ? 1.0 / peak : 1.0) : (peak > 1.0 ? 1.0 / peak : 1.0);
  for (double& v : x) v *= gain;
  return x;
}

}  // namespace

TEST(RenderHarmonics, MatchesAdditiveSynthesis) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  for (int count : {1, 32, 256}) {
    for (bool normalize : {true, false}) {
      SCOPED_TRACE(testing::Message() << "count " << count << " normalize " << normalize);
      YSignalGenerator g;
      YSignalGenerator::HarmonicSettings h;
      for (int i = 0; i < 256; ++i) {
        // The small factor keeps the unnormalised sum under 1: 256 squares of at most 0.0025 add
        // up to 0.64, so the raw level is compared.
        h.Magnitudes[i] = unit(random) * (normalize ? 1.0f : 0.05f);
        h.Phases[i] = unit(random);
      }
      g.Count = count;
      g.Normalize = normalize;
      std::vector<float> out(N);
      g.RenderHarmonics(out.data(), h, false);
      const std::vector<double> expected = Additive(h, count, normalize);
      for (int n = 0; n < N; ++n) ASSERT_NEAR(out[n], expected[n], 1e-5) << n;
    }
  }
}

TEST(RenderHarmonics, DefaultsGiveASineAndAQuarterPhaseACosine) {
  YSignalGenerator g;
  g.Mode = 1;
  g.UpdateTable();
  EXPECT_NEAR(g.GetTable()[0], 0.0, 1e-6);
  EXPECT_NEAR(g.GetTable()[2048], 1.0, 1e-6);
  float peak = 0.0f;
  for (int n = 0; n < N; ++n) peak = std::max(peak, std::fabs(g.GetTable()[n]));
  EXPECT_NEAR(peak, 1.0, 1e-6);
  g.EditedHarmonics.Phases[0] = 0.25f;
  g.ApplyEditedSettings();
  g.UpdateTable();
  for (int n = 0; n < N; n += 17) ASSERT_NEAR(g.GetTable()[n], std::cos(2.0 * M_PI * n / N), 1e-5) << n;
  g.Count = 300;
  // Written to the applied settings directly, so the update itself has to cope with the NaN, along
  // with a count above the 256 entries.
  g.AppliedHarmonics.Magnitudes[3] = std::nanf("");
  g.UpdateTable();
  for (int n = -1; n <= N + 1; ++n) ASSERT_TRUE(std::isfinite(g.GetTable()[n])) << n;
}

TEST(RenderHarmonics, HugeLoadedMagnitudesStillGiveAFiniteTable) {
  // 1e20 squared is 1e40, beyond the float limit of about 3.4e38, while a double holds it.
  for (float huge : {1e20f, 3e38f, -1e30f}) {
    SCOPED_TRACE(huge);
    YSignalGenerator g;
    g.Mode = 1;
    for (int i = 0; i < 8; ++i) g.EditedHarmonics.Magnitudes[i] = huge;
    g.ApplyEditedSettings();
    g.UpdateTable();
    float peak = 0.0f;
    for (int n = 0; n < N; ++n) {
      ASSERT_TRUE(std::isfinite(g.GetTable()[n])) << n;
      peak = std::max(peak, std::fabs(g.GetTable()[n]));
    }
    EXPECT_NEAR(peak, 1.0f, 1e-5f);
  }
}

}  // namespace render_harmonics_test
