/*
 * Checks how BuildBand turns a band's settings into a run of filters: the fundamental first, then
 * its harmonics, with a detector and a gain table at the same index for dynamic bands. BuildBand
 * appends at FilterCount and returns whether the band is dynamic, so a rebuild starts by setting
 * FilterCount to 0, and several bands built in a row share one list. The gain tables outlive such
 * a rebuild and can hand the current gains to the new filters. Other tests feed values that are
 * out of range or not numbers, and count allocations.
 */
#include "product/pellary/PellaryBandFilterSet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "modulation/modulators/YLevelDetector.h"
#include "product/pellary/PellaryBand.h"
#include "support/AllocationCounter.h"

namespace {

constexpr double Rate = 48000.0;
// Serves twice: as a mark for values a table row does not compare, and as a bad input for the test
// of stored values.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// A band of a type at a frequency in Hz with a gain; harmonics off until a row sets a depth.
std::unique_ptr<PellaryBand> BandOf(PellaryBandType type, double frequency, double gain) {
  auto band = std::make_unique<PellaryBand>();
  band->Type = type;
  // The band keeps its frequency as the base 10 logarithm of Hz, so 1000 Hz is stored as 3.
  band->ProcessingFrequency = std::log10(frequency);
  band->ProcessingGain = gain;
  return band;
}

// A stereo module at a rate, without listening, gain curve or shift.
struct StereoSet : PellaryBandFilterSet {
  explicit StereoSet(double rate = Rate) {
    // BuildBand reads the rate and the channel count, so both are set before any band is built.
    SampleRate = rate;
    ChannelCount = 2;
  }
};

// What the table compares per filter: the first section's design, the filter's gain and depth.
struct Built {
  double frequency, q, gain, depth;
};

// Stops at FilterCount and not at the end of the list, which may hold records of an earlier,
// longer build. Reads the first section of the first cascade, so each filter must have at least
// one.
std::vector<Built> BuiltFilters(PellaryBandFilterSet& set) {
  std::vector<Built> built;
  for (int i = 0; i < set.FilterCount; ++i) {
    const YEqBandFilter& filter = set.Filters[i];
    const YFilterSectionDesign& first = filter.Cascades[0].GetSections()[0];
    built.push_back({first.frequency, first.q, filter.Gain, filter.Depth});
  }
  return built;
}

// One case of the table: setup changes a peak of +6 dB and the set before the build, dynamic is
// the result BuildBand should return, and an empty expected list means that no filter is built.
struct BuildRow {
  std::string name;
  std::function<void(PellaryBand&, PellaryBandFilterSet&)> setup;
  bool dynamic;
  std::vector<Built> expected;  // NaN where a row does not care
};

// The Q of a linear harmonic after a number of steps, each taking a tenth off and adding 2. From
// 0.7071 the steps give about 2.636, 4.373 and 5.935, so higher harmonics get narrower.
double QAfter(double q, int steps) {
  for (int i = 0; i < steps; ++i) q = q - 0.1 * q + 2.0;
  return q;
}

TEST(PellaryBandFilterSet, BuildBandTable) {
  const double q0 = std::sqrt(0.5);  // the default width
  // The nonlinear gain blends the gain's share of 24 dB with its fourth power. For 6 dB the share
  // is 0.25, and half of each gives 24 * (0.125 + 0.001953125) = 3.046875 dB.
  const double y6 = 24.0 * (0.5 * 0.25 + 0.5 * std::pow(0.25, 4.0));
  const double fifth = std::pow(2.0, 7.0 / 12.0);
  // The exponent of a linear series: harmonic n lies at n raised to it, times the fundamental. 12
  // semitones give 1, hence 200, 300 and 400 Hz over 100 Hz; 19 semitones give about 1.498, hence
  // about 283 and 519 Hz.
  const double e19 = std::pow(2.0, 19.0 / 12.0) / 2.0;
  const auto harmonics = [](double depth, int maxCount, double semitones, bool linear) {
    // Captured by value, because the depth, count, semitones and switch are parameters that are
    // gone when the setup runs.
    return [=](PellaryBand& band, PellaryBandFilterSet&) {
      band.HarmonicsDepth = depth;
      band.HarmonicsMaxCount = maxCount;
      band.HarmonicsSemitones = semitones;
      band.HarmonicsLinear = linear;
    };
  };
  // Widths run against Q: width 1 gives 0.05 and width 0 gives 20. A frequency is held 1 Hz below
  // half the rate, so 30000 Hz becomes 23999 Hz at a rate of 48000.
  const std::vector<BuildRow> rows = {
      {"nonlinear gain 0.5 at +6 dB", [](PellaryBand&, PellaryBandFilterSet& s) { s.NonlinearGain = 0.5f; }, false,
       {{1000.0, q0, y6, 0.0}}},
      {"nonlinear gain 0.5 at -6 dB and -6 dB depth",
       [](PellaryBand& b, PellaryBandFilterSet& s) {
         // Gain and depth pass through the same curve, which works on the size and keeps the sign.
         s.NonlinearGain = 0.5f;
         b.ProcessingGain = -6.0;
         b.ProcessingDepth = -6.0;
       },
       true, {{1000.0, q0, -y6, -y6}}},
      {"24 dB stays 24 dB",
       [](PellaryBand& b, PellaryBandFilterSet& s) {
         // At 24 dB the share is 1 and so is its fourth power, so the blend gives 24 dB whatever
         // the nonlinear gain.
         s.NonlinearGain = 0.8f;
         b.ProcessingGain = 24.0;
       },
       false, {{1000.0, q0, 24.0, 0.0}}},
      {"frequency shift, dynamics off",
       [](PellaryBand& b, PellaryBandFilterSet& s) {
         // The factor multiplies the frequency in Hz, not its logarithm. With the dynamics off the
         // depth of 4 is dropped and the band counts as static.
         s.FrequencyFactor = 2.0;
         b.ProcessingDepth = 4.0;
         b.Dynamics.Enabled = false;
       },
       false, {{2000.0, q0, 6.0, 0.0}}},
      {"width 1", [](PellaryBand& b, PellaryBandFilterSet&) { b.ProcessingWidth = 1.0; }, false, {{1000.0, 0.05, 6.0, 0.0}}},
      {"width 0", [](PellaryBand& b, PellaryBandFilterSet&) { b.ProcessingWidth = 0.0; }, false, {{1000.0, 20.0, 6.0, 0.0}}},
      {"peak without gain or depth", [](PellaryBand& b, PellaryBandFilterSet&) { b.ProcessingGain = 0.0; }, false, {}},
      {"peak without gain while listening",
       [](PellaryBand& b, PellaryBandFilterSet& s) {
         // A peak with no gain and no depth builds nothing, as the row above shows. The listened
         // band builds its one filter here with gain and depth 0 and without harmonics, yet is
         // still reported as dynamic.
         b.ProcessingGain = 0.0;
         b.ProcessingDepth = 3.0;
         b.HarmonicsDepth = 1.0;
         s.ListenBand = true;
         s.ListenedBand = 0;
       },
       true, {{1000.0, q0, 0.0, 0.0}}},
      {"frequency clamped to the audio range",
       [](PellaryBand& b, PellaryBandFilterSet&) { b.ProcessingFrequency = std::log10(30000.0); }, false,
       {{23999.0, q0, 6.0, 0.0}}},
      {"linear harmonics in octaves",
       harmonics(1.0, 3, 12.0, true), false,
       {{100.0, q0, 6.0, 0.0}, {200.0, QAfter(q0, 1), 6.0, 0.0}, {300.0, QAfter(q0, 2), 6.0, 0.0},
        {400.0, QAfter(q0, 3), 6.0, 0.0}}},
      {"linear harmonics at 19 semitones", harmonics(1.0, 2, 19.0, true), false,
       {{100.0, q0, 6.0, 0.0}, {100.0 * std::pow(2.0, e19), NaN, 6.0, 0.0}, {100.0 * std::pow(3.0, e19), NaN, 6.0, 0.0}}},
      {"harmonics a fifth apart", harmonics(0.5, 2, 7.0, false), false,
       {{100.0, q0, 6.0, 0.0}, {100.0 * fifth, q0, 3.0, 0.0}, {100.0 * fifth * fifth, q0, 1.5, 0.0}}},
      {"a disabled harmonic still advances the series",
       [&](PellaryBand& b, PellaryBandFilterSet& s) {
         // Switch 0 belongs to the first harmonic. Its 200 Hz filter is missing, but the depth
         // factor and the frequency have moved on, so the next one is 400 Hz at 6 * 0.25 = 1.5 dB.
         harmonics(0.5, 3, 12.0, false)(b, s);
         b.HarmonicSwitches[0] = false;
       },
       false, {{100.0, q0, 6.0, 0.0}, {400.0, q0, 1.5, 0.0}, {800.0, q0, 0.75, 0.0}}},
      {"a negative harmonic depth alternates the sign",
       [&](PellaryBand& b, PellaryBandFilterSet& s) {
         // The factor of each harmonic is the previous one times -0.5, so it runs 1, -0.5, 0.25
         // and scales gain and depth alike: -4 dB of depth becomes 2 and then -1.
         harmonics(-0.5, 2, 12.0, false)(b, s);
         b.ProcessingDepth = -4.0;
       },
       true, {{100.0, q0, 6.0, -4.0}, {200.0, q0, -3.0, 2.0}, {400.0, q0, 1.5, -1.0}}},
      {"a pass type's series ends on its depth factor",
       [&](PellaryBand& b, PellaryBandFilterSet& s) {
         // Neither the count of 16 nor half the rate ends this series. The factors run 1, 0.5,
         // 0.25, 0.125, and the next filter, at 1600 Hz with 0.0625, is no longer built. The gain
         // starts at 0.01 for this type instead of the band's 6 dB.
         harmonics(0.5, 16, 12.0, false)(b, s);
         b.Type = PellaryBandType::BandPass;
         b.ProcessingFrequency = 2.0;
       },
       false, {{100.0, NaN, 0.01, 0.0}, {200.0, NaN, 0.005, 0.0}, {400.0, NaN, 0.0025, 0.0}, {800.0, NaN, 0.00125, 0.0}}},
      {"the series stops at half the rate",
       [&](PellaryBand& b, PellaryBandFilterSet& s) {
         // The start is 10000 Hz; after 20000 Hz the next octave would be 40000 Hz, above the
         // 24000 Hz limit, so two filters remain of a possible 17.
         harmonics(1.0, 16, 12.0, false)(b, s);
         b.ProcessingFrequency = 4.0;
       },
       false, {{10000.0, q0, 6.0, 0.0}, {20000.0, q0, 6.0, 0.0}}},
      {"a negative harmonic count builds the fundamental", harmonics(1.0, -1, 12.0, false), false,
       {{100.0, q0, 6.0, 0.0}}},
  };
  for (const BuildRow& row : rows) {
    SCOPED_TRACE(row.name);
    StereoSet set;
    // The row's name picks the frequency: one that contains "harmonic" starts at 100 Hz, the
    // others at 1000 Hz unless their setup says otherwise. Renaming a row can therefore change
    // what it builds.
    auto band = BandOf(PellaryBandType::Peak, row.name.find("harmonic") != std::string::npos ? 100.0 : 1000.0, 6.0);
    row.setup(*band, set);
    EXPECT_EQ(set.BuildBand(*band, 1.0f), row.dynamic);
    const std::vector<Built> built = BuiltFilters(set);
    // Stops the test on a mismatch, since the loop below indexes both lists by the same number.
    ASSERT_EQ(built.size(), row.expected.size());
    for (std::size_t i = 0; i < built.size(); ++i) {
      SCOPED_TRACE(i);
      const Built& want = row.expected[i];
      // The tolerance is relative, because the frequency has gone through a logarithm and back: at
      // 1000 Hz it allows a millionth of a Hz.
      EXPECT_NEAR(built[i].frequency, want.frequency, 1e-9 * want.frequency);
      if (!std::isnan(want.q)) {
        EXPECT_NEAR(built[i].q, want.q, 1e-14);
      }
      EXPECT_NEAR(built[i].gain, want.gain, 1e-12);
      EXPECT_NEAR(built[i].depth, want.depth, 1e-12);
    }
    if (!built.empty()) {
      // Building a filter leaves the dynamics pointing at their band. Rows that build none are not
      // held to this.
      EXPECT_EQ(band->Dynamics.Band, band.get());
    }
  }
}

// The second argument of BuildBand scales both values. Halving is exact in floating point, so
// plain equality will do.
TEST(PellaryBandFilterSet, DryWetScalesGainAndDepth) {
  StereoSet set;
  auto band = BandOf(PellaryBandType::HighShelf, 3000.0, 6.0);
  band->ProcessingDepth = -8.0;
  EXPECT_TRUE(set.BuildBand(*band, 0.5f));
  EXPECT_EQ(set.Filters[0].Gain, 3.0);
  EXPECT_EQ(set.Filters[0].Depth, -4.0);
}

// Each harmonic has its own detector, which normally listens at the harmonic's frequency with the
// harmonic's Q. With HarmonicsByFundamental the three detectors share the fundamental's 100 Hz and
// its Q, while the filters still spread out.
TEST(PellaryBandFilterSet, HarmonicWidthsAndDetectorsFollowTheSeries) {
  for (const bool byFundamental : {false, true}) {
    SCOPED_TRACE(byFundamental);
    StereoSet set;
    auto band = BandOf(PellaryBandType::Peak, 100.0, 6.0);
    band->ProcessingDepth = 6.0;
    band->ProcessingWidth = 0.5;
    band->HarmonicsDepth = 1.0;
    band->HarmonicsMaxCount = 2;
    band->HarmonicsLinear = true;
    band->Dynamics.HarmonicsByFundamental = byFundamental;
    set.BuildBand(*band, 1.0f);
    ASSERT_EQ(set.FilterCount, 3);
    ASSERT_EQ(set.Detectors.GetCount(), 3);
    ASSERT_EQ(set.GainTables.GetCount(), 3);
    double q = BandWidthToQ(0.5), width = 0.5;
    for (int i = 0; i < 3; ++i) {
      const YFilterSectionDesign& detector = set.Filters[i].DetectorCascade.GetSections()[0];
      EXPECT_NEAR(detector.frequency, byFundamental ? 100.0 : 100.0 * (i + 1), 1e-9) << i;
      EXPECT_NEAR(detector.q, byFundamental ? BandWidthToQ(0.5) : q, 1e-12) << i;
      // The same step as in QAfter, here from the Q of width 0.5.
      const double nextQ = 0.9 * q + 2.0;
      width = width * q / nextQ;
      q = nextQ;
    }
  }
}

// With no times set, the attack in these rows fits one period of the band's frequency, taken at
// half the frequency for the low types and held between 40 and 1000 Hz. A low shelf at 60 Hz gives
// 30, raised to 40, so 25 ms; a peak at 5000 Hz is held at 1000, so 1 ms. The release is five
// attacks in Opto mode with a threshold of 0.
TEST(PellaryBandFilterSet, AutomaticAttackAndRelease) {
  const struct {
    PellaryBandType type;
    double frequency, attack;
  } rows[] = {{PellaryBandType::LowShelf, 60.0, 1.0 / 40.0},
              {PellaryBandType::LowSlope, 1000.0, 1.0 / 500.0},
              {PellaryBandType::HighShelf, 60.0, 1.0 / 60.0},
              {PellaryBandType::Peak, 5000.0, 1.0 / 1000.0}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.frequency);
    StereoSet set;
    auto band = BandOf(row.type, row.frequency, 0.0);
    // The gain is 0, so the depth is what makes the band dynamic and gives it a detector.
    band->ProcessingDepth = 6.0;
    ASSERT_TRUE(set.BuildBand(*band, 1.0f));
    const YLevelDetector& detector = set.Detectors[0];
    EXPECT_EQ(detector.AttackCoefficient, TimeCoefficient(row.attack, Rate));
    EXPECT_EQ(detector.ManualReleaseCoefficient, TimeCoefficient(5.0 * row.attack, Rate));
    EXPECT_EQ(detector.ReleaseTimeMode, YLevelDetectorSettings::Opto);
    EXPECT_EQ(detector.ReleaseParameters.Threshold, 0.0);
  }
  StereoSet set;
  auto band = BandOf(PellaryBandType::Peak, 1000.0, 0.0);
  band->ProcessingDepth = 6.0;
  // Times the user gives are taken as they are, and a given release also switches the detector
  // from Opto to Manual.
  band->Dynamics.Attack = 0.02;
  band->Dynamics.Release = 0.3;
  set.BuildBand(*band, 1.0f);
  EXPECT_EQ(set.Detectors[0].AttackCoefficient, TimeCoefficient(0.02, Rate));
  EXPECT_EQ(set.Detectors[0].ManualReleaseCoefficient, TimeCoefficient(0.3, Rate));
  EXPECT_EQ(set.Detectors[0].ReleaseTimeMode, YLevelDetectorSettings::Manual);
}

// A rebuild in the middle of processing must go on from the gains in force, not jump back to the
// band's set gain.
TEST(PellaryBandFilterSet, GainTablesCarryTheCurrentGainsIntoARebuild) {
  StereoSet set;
  auto band = BandOf(PellaryBandType::Peak, 1000.0, 6.0);
  band->ProcessingDepth = -6.0;
  // Unlinked, so that each channel has a gain of its own and a cascade of its own to check it by.
  band->Dynamics.LinkChannels = 0.0;
  set.BuildBand(*band, 1.0f);
  ASSERT_EQ(set.GainTables.GetCount(), 1);
  ASSERT_EQ(set.GainTables[0].GetCount(), 2);
  EXPECT_EQ(set.GainTables[0][1], 0.0);
  // The processing wrote the current gains.
  set.GainTables[0][0] = 2.0;
  set.GainTables[0][1] = -1.0;
  // Tells BuildBand that the tables hold gains from processing and may be designed from.
  set.GainTablesValid = true;
  // Without this the second build would append another filter and leave the first one as it was.
  set.FilterCount = 0;
  set.BuildBand(*band, 1.0f);
  // The cascades are designed at the tables' 2 and -1 dB, while the filter's Gain stays the set
  // value of 6.
  EXPECT_NEAR(set.Filters[0].Cascades[0].MagnitudeDbAt(1000.0, Rate), 2.0, 1e-9);
  EXPECT_NEAR(set.Filters[0].Cascades[1].MagnitudeDbAt(1000.0, Rate), -1.0, 1e-9);
  EXPECT_EQ(set.Filters[0].Gain, 6.0);
  // A change of channel count starts every table again at 0.
  set.ChannelCount = 1;
  set.FilterCount = 0;
  set.BuildBand(*band, 1.0f);
  ASSERT_EQ(set.GainTables[0].GetCount(), 1);
  EXPECT_EQ(set.GainTables[0][0], 0.0);
}

// Returns nothing because the ASSERT macros need a void function. A failed one leaves this filter
// only, and the caller goes on to the next.
void ExpectFinite(const YEqBandFilter& filter, double rate) {
  for (const YFilterCascade* cascade : {&filter.Cascades[0], &filter.DetectorCascade}) {
    for (int i = 0; i < cascade->GetCount(); ++i) {
      const YFilterSectionDesign& s = cascade->GetSections()[i];
      for (const double c : {s.b0, s.b1, s.b2, s.c1, s.c2}) ASSERT_TRUE(std::isfinite(c)) << "section " << i;
    }
    // Finite coefficients can still give a response that is not finite, so the whole cascade is
    // evaluated as well.
    EXPECT_TRUE(std::isfinite(cascade->MagnitudeDbAt(1000.0, rate)));
  }
  for (const YFilterSectionDesign* s : {&filter.SideChainHighPass, &filter.SideChainLowPass}) {
    for (const double c : {s->b0, s->b1, s->b2, s->c1, s->c2}) ASSERT_TRUE(std::isfinite(c));
  }
  // The delay counts samples and may be at most one second long, so a stored 1e9 or a NaN has to
  // end up within 0 and the rate.
  EXPECT_GE(filter.DetectorDelay, 0);
  EXPECT_LE(filter.DetectorDelay, rate);
  EXPECT_TRUE(std::isfinite(filter.ScaledDepth));
}

// One bad value at a time goes into a dynamic band that is otherwise in order. BuildBand must
// still give at least the fundamental, with finite coefficients throughout.
TEST(PellaryBandFilterSet, BadStoredValuesDesignFiniteFilters) {
  const std::vector<std::pair<std::string, std::function<void(PellaryBand&)>>> rows = {
      {"order -3", [](PellaryBand& b) { b.Order = -3; }},
      {"order 40", [](PellaryBand& b) { b.Order = 40; }},
      {"harmonic count -1", [](PellaryBand& b) { b.HarmonicsMaxCount = -1; }},
      {"harmonic count 1000", [](PellaryBand& b) { b.HarmonicsMaxCount = 1000; }},
      {"detector delay 1e9", [](PellaryBand& b) { b.Dynamics.DetectorDelay = 1e9; }},
      {"detector delay NaN", [](PellaryBand& b) { b.Dynamics.DetectorDelay = NaN; }},
      {"detector delay -1", [](PellaryBand& b) { b.Dynamics.DetectorDelay = -1.0; }},
      {"side-chain width -1", [](PellaryBand& b) { b.Dynamics.HighPassWidth = b.Dynamics.LowPassWidth = -1.0; }},
      {"side-chain width NaN", [](PellaryBand& b) { b.Dynamics.HighPassWidth = b.Dynamics.LowPassWidth = NaN; }},
      {"side-chain frequencies beyond the rate", [](PellaryBand& b) { b.Dynamics.HighPass = b.Dynamics.LowPass = 9.0; }},
      {"side-chain low-pass below 20 Hz", [](PellaryBand& b) { b.Dynamics.LowPass = -3.0; }},
      {"low slope at 14.142 Hz",
       [](PellaryBand& b) {
         // Replaces the type chosen by the loop, so both passes over the types build a low slope
         // here.
         b.Type = PellaryBandType::LowSlope;
         b.ProcessingFrequency = std::log10(14.142135623730951);
       }},
      {"frequency NaN", [](PellaryBand& b) { b.ProcessingFrequency = NaN; }},
      {"semitones NaN", [](PellaryBand& b) { b.HarmonicsSemitones = NaN; }},
      {"harmonic depth NaN", [](PellaryBand& b) { b.HarmonicsDepth = NaN; }},
      {"width NaN", [](PellaryBand& b) { b.ProcessingWidth = NaN; }},
      {"type index 99", [](PellaryBand& b) { b.Type = static_cast<PellaryBandType>(99); }},
  };
  for (const double rate : {44100.0, 48000.0}) {
    for (const auto& [name, setup] : rows) {
      SCOPED_TRACE(name);
      for (const PellaryBandType type : {PellaryBandType::BandShelfOrderHO, PellaryBandType::LowPass}) {
        StereoSet set(rate);
        auto band = BandOf(type, 800.0, 6.0);
        band->ProcessingDepth = 6.0;
        band->HarmonicsDepth = 0.9;
        // Turns on the side-chain filters, so that their two sections are really designed. Their
        // frequencies are logarithms too: 2 and 4 stand for 100 Hz and 10 kHz.
        band->Dynamics.BandPassEnabled = true;
        band->Dynamics.HighPass = 2.0;
        band->Dynamics.LowPass = 4.0;
        // Runs after the common settings, so that the bad value is the one that stays.
        setup(*band);
        set.BuildBand(*band, 1.0f);
        ASSERT_GE(set.FilterCount, 1);
        // Bounds the count of 1000: the harmonics a band has switches for, plus the fundamental.
        ASSERT_LE(set.FilterCount, PellaryBand::HarmonicCount + 1);
        for (int i = 0; i < set.FilterCount; ++i) ExpectFinite(set.Filters[i], rate);
      }
    }
  }
  // The analysis-based equalizer designs low slopes below 20 Hz directly.
  YFilterCascade slope;
  slope.Design(FilterKind::LowSlope, -12.0, 14.142135623730951, 48000.0, 1.0, 0.5, 5.0);
  EXPECT_TRUE(std::isfinite(slope.MagnitudeDbAt(1000.0, 48000.0)));
}

// Ten dynamic, unlinked stereo bands of 17 filters each, with every part a filter can have.
std::vector<std::unique_ptr<PellaryBand>> FullLayout() {
  std::vector<std::unique_ptr<PellaryBand>> bands;
  for (int i = 0; i < 10; ++i) {
    // Takes each of the first ten types once. Starting at 30 to 930 Hz, even the highest band
    // keeps its 17 filters below half the rate.
    auto band = BandOf(static_cast<PellaryBandType>(i), 30.0 + 100.0 * i, 6.0);
    band->ProcessingDepth = -6.0;
    band->HarmonicsDepth = 1.0;
    band->HarmonicsLinear = true;
    PellaryBandDynamics& d = band->Dynamics;
    // Between fully linked at 1 and separate channels at 0, so each channel needs its own gain.
    d.LinkChannels = 0.5;
    d.LinkGridEnabled = i % 2 == 0;
    d.Transient = 0.5;
    d.BandPassEnabled = true;
    d.HighPass = 2.0;
    d.LowPass = 4.0;
    d.GainShapeEnabled = true;
    // Bands 0, 3, 6 and 9 get a shift, the others none; together with the grid on even bands and
    // three modes in turn, this mixes the parts differently from band to band.
    d.GainShapeShift = i % 3 == 0 ? 0.1 : 0.0;
    d.Mode = static_cast<PellaryDynamicsMode>(i % 3);
    bands.push_back(std::move(band));
  }
  return bands;
}

TEST(PellaryBandFilterSet, RebuildingAnUnchangedLayoutAllocatesNothing) {
  // Without the counting allocator the count would say nothing, so the test is skipped, not
  // passed.
  if (!AllocationCounter::kAvailable) GTEST_SKIP() << "needs the sanitizer allocator";
  StereoSet set;
  auto bands = FullLayout();
  const auto build = [&] {
    set.FilterCount = 0;
    for (auto& band : bands) set.BuildBand(*band, 1.0f);
  };
  // The first build may allocate, so it runs before any counter exists.
  build();
  ASSERT_EQ(set.FilterCount, 170);
  // Sends the counted builds down the path that reads the gain tables, as a rebuild during
  // processing does.
  set.GainTablesValid = true;
  // The second round catches a build that reuses memory once but leaves the lists in a state where
  // the next must allocate.
  for (int round = 0; round < 2; ++round) {
    AllocationCounter allocations;
    build();
    EXPECT_EQ(allocations.GetCount(), 0) << round;
  }
  EXPECT_EQ(set.Filters.GetBuiltCount(), 170);
}

}  // namespace
