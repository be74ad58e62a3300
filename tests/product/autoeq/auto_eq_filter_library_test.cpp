/*
 * Tests the library of band shapes that turns a 1024-point dB curve into equalizer bands. Build
 * designs the candidates for one sample rate, MatchBySearch slides a candidate along the curve to
 * find its best position and scale, and Fit delivers the wanted number of bands. Expectations come
 * from curves of known bands and from a slow direct sum rather than from stored reference data.
 * The Fit tests never call Build, so Fit has to bring the candidates up to date for its rate
 * itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "AutoEqCurves.h"
#include "product/autoeq/YAutoEqFilterLibrary.h"
#include "support/ExpectException.h"

namespace {

// Brute force of the shift search: the window of the extended shape at every shift, summed afresh.
double BruteError(const YAutoEqCandidate& c, const std::vector<float>& curve, int s, double lower, double upper) {
  const float* t = c.response.GetData();
  double e = 0.0;
  double x = 0.0;
  double energy = 0.0;
  for (int k = 0; k < 1024; ++k) {
    const double w = t[std::clamp(k + s, 0, 1023)];
    e += w * w;
    x += curve[k] * w;
    energy += static_cast<double>(curve[k]) * curve[k];
  }
  // The squared error of curve - g * w expands to g * g * e - 2 * g * x + energy, a parabola in g
  // with its lowest point at x / e, so clamping gives the best allowed scale. For curve = 0.5 * w,
  // x is 0.5 * e and the error is 0.25e - 0.5e + 0.25e = 0.
  const double g = std::clamp(x / e, lower, upper);
  return g * g * e - 2.0 * g * x + energy;
}

std::vector<float> RandomCurve(unsigned seed) {
  std::mt19937 random(seed);
  std::normal_distribution<float> normal(0.0f, 6.0f);
  std::vector<float> curve(1024);
  float walk = 0.0f;
  for (float& v : curve) v = walk = 0.95f * walk + normal(random);
  return curve;
}

}  // namespace

TEST(AutoEqFilterLibrary, HoldsEveryTypeAndWidthOncePerRate) {
  YAutoEqFilterLibrary library;
  library.Build(44100.0);
  ASSERT_EQ(library.GetCount(), 472);
  // Widths start at 0.1 and grow by 1.1 while below the limit in widest: 0.1 * 1.1^48 is 9.7 and
  // the next is above 10, so 49 fit. The sum is 6 * 49 + 2 * 34 + 2 + 4 * 27 = 472.
  const int expected[14] = {49, 49, 49, 49, 49, 49, 34, 34, 1, 1, 27, 27, 27, 27};
  const double widest[14] = {10, 10, 10, 10, 10, 10, 2.5, 2.5, 1, 1, 1.2, 1.2, 1.2, 1.2};
  int counts[14] = {};
  double previousWidth = 0.0;
  int previousType = -1;
  for (int i = 0; i < library.GetCount(); ++i) {
    const YAutoEqCandidate& c = library.GetCandidate(i);
    ASSERT_GE(c.type, previousType) << "types in order";
    ++counts[c.type];
    if (c.type == 8 || c.type == 9) {
      EXPECT_DOUBLE_EQ(c.width, 0.7071067811865476);
    } else if (c.type != previousType) {
      EXPECT_DOUBLE_EQ(c.width, 0.1);
    } else {
      EXPECT_NEAR(c.width / previousWidth, 1.1, 1e-12);
      EXPECT_LT(c.width, widest[c.type]);
    }
    EXPECT_EQ(c.gainKind, c.type < 10) << i;
    previousType = c.type;
    previousWidth = c.width;
  }
  for (int type = 0; type < 14; ++type) EXPECT_EQ(counts[type], expected[type]) << "type " << type;
  // margin limits how far a shape may move in the negative direction. Since index is 512 - shift,
  // a margin of 67 ends at grid point 579.
  EXPECT_EQ(library.GetCandidate(0).margin, 67) << "width 0.1 below 50 kHz";
  const float* response = library.GetCandidate(0).response.GetData();
  EXPECT_NEAR(*std::min_element(response, response + 1024), -24.0f, 0.1f) << "designed at -24 dB";

  const std::vector<float> before(response, response + 1024);
  library.Build(48000.0);
  EXPECT_EQ(library.GetBuiltRate(), 48000.0);
  EXPECT_EQ(library.GetCount(), 472);
  const float* rebuilt = library.GetCandidate(0).response.GetData();
  EXPECT_NE(std::vector<float>(rebuilt, rebuilt + 1024), before) << "rebuilt for the new rate";

  library.Build(96000.0);
  for (int i = 0; i < library.GetCount(); ++i) ASSERT_EQ(library.GetCandidate(i).margin, 512) << i;
}

TEST(AutoEqFilterLibrary, SearchWithRunningEnergyEqualsBruteForceAtEveryShift) {
  YAutoEqFilterLibrary library;
  library.Build(44100.0);
  const auto curve = RandomCurve(11);
  double energy = 0.0;
  for (float v : curve) energy += static_cast<double>(v) * v;
  // A narrow peak, a wide high shelf, a slope and a notch (gain scale fixed at 1).
  for (int i : {0, 250, 335, 420}) {
    const YAutoEqCandidate& c = library.GetCandidate(i);
    SCOPED_TRACE(testing::Message() << "candidate " << i << ", type " << c.type << ", margin " << c.margin);
    // Scale -1 turns a shape over, so one cut design also serves for boosts. A kind without gain
    // is held at exactly 1.
    const double lower = c.gainKind ? -1.0 : 1.0;
    std::vector<double> errors(1024, -1.0);
    int index = 0;
    double scale = 0.0;
    const double best = library.MatchBySearch(c, curve.data(), lower, 1.0, 1, &index, &scale, errors.data());
    double bruteBest = 3.4e38;
    int bruteIndex = -1;
    for (int s = -c.margin; s <= 511; ++s) {
      const double brute = BruteError(c, curve, s, lower, 1.0);
      // The error is what remains of large terms that can nearly cancel, so the tolerance follows
      // the curve's energy and not the error itself.
      ASSERT_NEAR(errors[s + 512], brute, 1e-6 * energy) << "shift " << s;
      if (brute < bruteBest) {
        bruteBest = brute;
        bruteIndex = 512 - s;
      }
    }
    EXPECT_EQ(index, bruteIndex);
    EXPECT_NEAR(best, bruteBest, 1e-6 * energy);
    double atShift = 0.0;
    EXPECT_NEAR(YAutoEqFilterLibrary::MatchAtShift(c, curve.data(), lower, 1.0, 512 - index, &atShift), best,
                1e-6 * energy);
    EXPECT_NEAR(atShift, scale, 1e-9);
  }
}

TEST(AutoEqFilterLibrary, RecoversAKnownBand) {
  struct Row {
    const char* name;
    int type;
    double gain;
    double frequency;
    double q;
    int algorithm;
  };
  const Row rows[] = {
      {"+6 dB peak at 1 kHz, Default", 0, 6.0, 1000.0, 1.0, 0},
      {"+6 dB peak at 1 kHz, Optimized", 0, 6.0, 1000.0, 1.0, 1},
      {"-9 dB peak at 200 Hz, Default", 0, -9.0, 200.0, 2.0, 0},
      {"-9 dB peak at 200 Hz, Optimized", 0, -9.0, 200.0, 2.0, 1},
      {"+4 dB high shelf at 5 kHz, Default", 7, 4.0, 5000.0, 0.7071067811865476, 0},
      {"+5 dB high slope at 1 kHz, Default", 9, 5.0, 1000.0, 0.7071067811865476, 0},
  };
  YAutoEqFilterLibrary library;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const double rate = 48000.0;
    auto curve = BandCurve(row.type, row.gain, row.frequency, row.q, rate);
    const auto original = curve;
    std::vector<YAutoEqBand> bands;
    library.Fit(curve.data(), rate, bands, 1, true, row.algorithm, 20.0);
    ASSERT_EQ(bands.size(), 1u);
    EXPECT_EQ(curve, original) << "a single band leaves the curve as it was";
    const YAutoEqBand& b = bands[0];
    // Other kinds can resemble each other over the grid, so only the peak rows insist on the type;
    // the rest are judged by position, gain and residual.
    if (row.type == 0) {
      EXPECT_EQ(b.type, row.type);
    }
    EXPECT_LE(std::abs(NearestGridIndex(b.frequency) - NearestGridIndex(row.frequency)), 1) << b.frequency;
    EXPECT_NEAR(b.gain, row.gain, 0.5);
    auto residual = original;
    // Adding the fitted band with its gain reversed cancels the curve, +6 against -6. Less than a
    // tenth of the energy may remain, which is about 32 percent in RMS.
    const auto fitted = BandCurve(b.type, -b.gain, b.frequency, b.width, rate);
    AddCurve(residual, fitted);
    EXPECT_LT(Energy(residual), 0.1 * Energy(original));
  }
}

TEST(AutoEqFilterLibrary, FitsThreeSeparatedPeaksWithThreeBands) {
  const double rate = 44100.0;
  struct Peak {
    double gain;
    double frequency;
    double q;
  };
  const Peak peaks[] = {{6.0, 80.0, 2.0}, {-8.0, 700.0, 3.0}, {5.0, 6000.0, 2.0}};
  std::vector<float> curve(1024, 0.0f);
  for (const Peak& p : peaks) AddCurve(curve, BandCurve(0, p.gain, p.frequency, p.q, rate));
  for (int algorithm : {0, 1}) {
    SCOPED_TRACE(algorithm);
    auto work = curve;
    std::vector<YAutoEqBand> bands;
    YAutoEqFilterLibrary library;
    library.Fit(work.data(), rate, bands, 3, true, algorithm, 20.0);
    ASSERT_EQ(bands.size(), 3u);
    for (const Peak& p : peaks) {
      // The order of the bands is not prescribed, so each peak looks for its own. Two grid points
      // of error are allowed, as the skirts of neighbouring peaks add up.
      const auto near = std::find_if(bands.begin(), bands.end(), [&](const YAutoEqBand& b) {
        return std::abs(NearestGridIndex(b.frequency) - NearestGridIndex(p.frequency)) <= 2;
      });
      ASSERT_NE(near, bands.end()) << p.frequency << " Hz";
      EXPECT_NEAR(near->gain, p.gain, 1.0) << p.frequency << " Hz";
    }
  }
}

TEST(AutoEqFilterLibrary, EdgeCases) {
  YAutoEqFilterLibrary library;
  {
    SCOPED_TRACE("flat curve");
    std::vector<float> flat(1024, 0.0f);
    std::vector<YAutoEqBand> bands;
    library.Fit(flat.data(), 44100.0, bands, 4, true, 0, 20.0);
    ASSERT_EQ(bands.size(), 4u);
    const float* grid = library.GetGrid();
    // Against zeros the best scale is 0 and the error 0 for a gain kind at any shift, so the first
    // one tried stays: type 0, width 0.1, shift -67, which is grid point 512 + 67 = 579. The bands
    // asked for are still returned, with gain 0.
    for (const YAutoEqBand& b : bands) {
      EXPECT_EQ(b.type, 0);
      EXPECT_DOUBLE_EQ(b.width, 0.1);
      EXPECT_EQ(b.gain, 0.0);
      EXPECT_EQ(b.frequency, grid[579]);
    }
  }
  {
    SCOPED_TRACE("gainless types excluded");
    auto cut = BandCurve(12, 0.0, 2000.0, 0.7071067811865476, 44100.0);
    // The low-pass falls ever deeper; the floor at -60 keeps its far end from outweighing the rest
    // in a squared error.
    for (float& v : cut) v = std::max(v, -60.0f);
    std::vector<YAutoEqBand> with;
    auto work = cut;
    library.Fit(work.data(), 44100.0, with, 3, true, 0, 20.0);
    const bool chosen = std::any_of(with.begin(), with.end(), [](const YAutoEqBand& b) { return b.type >= 10; });
    EXPECT_TRUE(chosen) << "a low-pass curve picks a gainless type when allowed";
    for (const YAutoEqBand& b : with) {
      if (b.type >= 10) {
        EXPECT_EQ(b.gain, 0.0);
      }
    }
    std::vector<YAutoEqBand> without;
    work = cut;
    library.Fit(work.data(), 44100.0, without, 3, false, 0, 20.0);
    for (const YAutoEqBand& b : without) EXPECT_LT(b.type, 10);
  }
  {
    SCOPED_TRACE("44.1 kHz keeps a narrow peak below its margin, 96 kHz does not");
    auto high = BandCurve(0, 6.0, 15000.0, 10.0, 44100.0);
    std::vector<YAutoEqBand> bands;
    library.Fit(high.data(), 44100.0, bands, 1, true, 0, 0.1);
    EXPECT_LE(NearestGridIndex(bands[0].frequency), 579);
    auto high96 = BandCurve(0, 6.0, 15000.0, 10.0, 96000.0);
    bands.clear();
    // The same library is asked for another rate, so it has to rebuild. All margins are then 512,
    // which lets the shape reach 15 kHz.
    library.Fit(high96.data(), 96000.0, bands, 1, true, 0, 0.1);
    EXPECT_GT(NearestGridIndex(bands[0].frequency), 900);
  }
  {
    SCOPED_TRACE("failures");
    std::vector<float> broken(1024, 0.0f);
    // One NaN among 1024 points is enough for refusal; it would otherwise spread through every sum
    // it enters. The bands must stay empty.
    broken[300] = std::nanf("");
    std::vector<YAutoEqBand> bands;
    ExpectYException([&] { library.Fit(broken.data(), 44100.0, bands, 4, true, 0, 20.0); },
                     "Invalid source data. Please perform analysis.");
    EXPECT_TRUE(bands.empty());
    std::vector<float> flat(1024, 0.0f);
    ExpectYException([&] { library.Fit(flat.data(), 0.0, bands, 4, true, 0, 20.0); },
                     "Invalid source data. Please perform analysis.");
    library.Fit(flat.data(), 44100.0, bands, 0, true, 0, 20.0);
    EXPECT_TRUE(bands.empty()) << "no band asked for";
  }
}
