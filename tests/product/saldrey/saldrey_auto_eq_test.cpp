/*
 * Checks that the auto-equalizer turns a 1024-point correction curve in dB into band settings, and
 * that the module plays them. Most tests build a curve on a logarithmic frequency grid and hand it
 * to Equalize or EqualizeResonances, which write into the equalizer's band model; the test then
 * reads the bands back, and some run audio to compare levels or count sections. The rest cover the
 * engine's defaults, the bypass during capture and allocation while processing. Each case makes
 * its own fixture, so no bands carry over from one table row to the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "SaldreyFixture.h"
#include "dsp/filters/BandWidth.h"
#include "support/AllocationCounter.h"

namespace {

// The grid of the curves: 1024 points evenly spaced in log10 Hz over three decades, so index 0 is
// 20 Hz, index 1023 is 20 kHz and index 420 is about 341 Hz.
double GridFrequency(int i) { return std::pow(10.0, std::log10(20.0) + i * 3.0 / 1023.0); }

// 20 log10 |H| of the textbook peaking section (gain in dB, Q) at f, evaluated directly.
double PeakDecibels(double gain, double centre, double q, double rate, double f) {
  // Divided by 40, not 20, because the factor acts twice, in the numerator and inverted in the
  // denominator: at the centre |H| is a squared, so a gain of 6 dB reads back as exactly 6 dB.
  const double a = std::pow(10.0, gain / 40.0);
  const double w0 = 2.0 * M_PI * centre / rate;
  const double alpha = std::sin(w0) / (2.0 * q);
  const double b[3] = {1.0 + alpha * a, -2.0 * std::cos(w0), 1.0 - alpha * a};
  const double d[3] = {1.0 + alpha / a, -2.0 * std::cos(w0), 1.0 - alpha / a};
  // This is z to the power −1 on the unit circle, so the polynomials below rise in powers of the
  // delay.
  const std::complex<double> z = std::polar(1.0, -2.0 * M_PI * f / rate);
  const std::complex<double> h = (b[0] + b[1] * z + b[2] * z * z) / (d[0] + d[1] * z + d[2] * z * z);
  return 20.0 * std::log10(std::abs(h));
}

// Samples one section on the whole grid, in the layout Equalize is given: one dB value per grid
// point.
std::vector<float> PeakCurve(double gain, double centre, double q, double rate) {
  std::vector<float> curve(1024);
  for (int i = 0; i < 1024; ++i) curve[i] = static_cast<float>(PeakDecibels(gain, centre, q, rate, GridFrequency(i)));
  return curve;
}

std::int32_t EnabledBands(SaldreyFixture& fixture) {
  std::int32_t n = 0;
  for (std::int32_t i = 0; i < fixture.plugin->equalizer.model.GetBandCount(); ++i) n += fixture.Band(i).Enabled;
  return n;
}

// Turns on every band beforehand, so that a band found off after a fit was turned off by the fit.
void EnableAll(SaldreyFixture& fixture) {
  for (std::int32_t i = 0; i < fixture.plugin->equalizer.model.GetBandCount(); ++i) fixture.Band(i).Enabled = true;
}

}  // namespace

TEST(SaldreyAutoEq, EngineDefaultsOfTheModule) {
  SaldreyFixture fixture;
  SaldreyAutoEqEngine& engine = fixture.plugin->autoEq;
  EXPECT_EQ(engine.equalizer, &fixture.plugin->equalizer);
  EXPECT_TRUE(engine.disablePassNotch);
  EXPECT_FALSE(engine.hidePassNotch);
  EXPECT_EQ(engine.maxAdaptionBars.Max, 10);
  EXPECT_EQ(engine.maxAdaptionBarsValue, 4);
  // 32 is above the maximum of 10, so the value read back is clamped to 10.
  engine.maxAdaptionBars.Assign(32);
  EXPECT_EQ(engine.maxAdaptionBarsValue, 10);
  EXPECT_EQ(engine.AnalyzerSettings().source, 3);
  EXPECT_FLOAT_EQ(engine.AnalyzerSettings().alpha, 0.4f);
  EXPECT_EQ(engine.GetOwner(), fixture.plugin.get());
  EXPECT_DOUBLE_EQ(engine.GetSampleRate(), 48000.0);
}

// A correction that is one peaking section of our own design is written back as that section, and
// the module then lifts a sine at its centre by its gain.
TEST(SaldreyAutoEq, RecoversOneSectionOfOurOwnDesign) {
  struct Row {
    int index;
    double gain;
    double q;
  };
  const Row rows[] = {{420, 7.0, 2.0}, {760, -5.0, 1.2}, {250, 4.0, 0.8}};
  const double rate = 48000.0;
  // The centre may land one grid point away, about 0.7 % in frequency, since the fit works from
  // sampled points.
  const double step = 3.0 / 1023.0;  // one grid step in log10 Hz
  for (const Row& row : rows) {
    SaldreyFixture fixture(2, rate);
    // With a single band allowed, the whole correction has to go into band 0.
    fixture.plugin->autoEq.maxAdaptionBars.Assign(1);
    const double centre = GridFrequency(row.index);
    std::vector<float> curve = PeakCurve(row.gain, centre, row.q, rate);
    fixture.plugin->autoEq.Equalize(curve.data());
    const std::string name = "row at " + std::to_string(row.index);
    const YEqBand& band = fixture.Band(0);
    EXPECT_TRUE(band.Enabled) << name;
    EXPECT_EQ(band.Type, YFilterSection::Peak) << name;
    EXPECT_NEAR(band.X, std::log10(centre), step + 1e-9) << name;
    EXPECT_NEAR(band.Y, row.gain, 0.5) << name;
    EXPECT_EQ(band.Order, 0) << name;
    // The default layout has the band at index 5 on. A count of one, with band 0 on, shows that
    // the fit turned that band off.
    EXPECT_EQ(EnabledBands(fixture), 1) << name;
    EXPECT_TRUE(fixture.plugin->equalizer.NeedsUpdate()) << name;
    // The sine sits at the section's centre, where the response equals the full gain. Levels are
    // taken from sample 12000, a quarter of a second in, which leaves out the start of the
    // filter's response.
    const std::vector<float> sine = Sine(24000, centre, rate, 0.1f);
    const auto out = fixture.Run({sine, sine}, 512);
    EXPECT_NEAR(LevelDecibels(out[0], 12000, out[0].size()) - LevelDecibels(sine, 12000, sine.size()), row.gain, 0.5)
        << name;
  }
}

TEST(SaldreyAutoEq, WritesAtMostTenBandsAndTurnsTheRestOff) {
  // A correction with more features than bands: peaks and dips across the range.
  std::vector<float> curve(1024, 0.0f);
  // Fourteen alternating peaks and dips of 6 dB, at indices 40 to 950 in steps of 70. Their dB
  // values add up because sections in series multiply their responses.
  for (int k = 0; k < 14; ++k) {
    const std::vector<float> peak = PeakCurve(k % 2 == 0 ? 6.0 : -6.0, GridFrequency(40 + 70 * k), 4.0, 48000.0);
    for (int i = 0; i < 1024; ++i) curve[static_cast<std::size_t>(i)] += peak[static_cast<std::size_t>(i)];
  }
  struct Row {
    std::int32_t bars;
    std::int32_t written;
  };
  // The last row asks for 32 bars and still expects 10, the limit of the setting and the number of
  // bands.
  const Row rows[] = {{3, 3}, {10, 10}, {32, 10}};
  for (const Row& row : rows) {
    SaldreyFixture fixture;
    EnableAll(fixture);
    // The fit models one section per band: the bands it writes drop the repeats and harmonics
    // they had, so they play what it modelled.
    for (std::int32_t i = 0; i < 10; ++i) {
      fixture.Band(i).Order = 3;
      fixture.Band(i).HarmonicsDepth = 0.5;
    }
    fixture.plugin->autoEq.maxAdaptionBars.Assign(row.bars);
    // Equalize takes a mutable pointer, so each row works on a copy and the shared curve stays as
    // built.
    std::vector<float> work = curve;
    fixture.plugin->autoEq.Equalize(work.data());
    EXPECT_LE(fixture.plugin->autoEq.fitted.size(), 10u) << row.bars;
    EXPECT_EQ(EnabledBands(fixture), row.written) << row.bars;
    for (std::int32_t i = 0; i < 10; ++i) EXPECT_EQ(fixture.Band(i).Enabled, i < row.written) << row.bars << " " << i;
    // One silent block brings the written bands into the running design. A section count equal to
    // the bands written then shows one section each, which the order of 3 set above would not give
    // if it were kept.
    fixture.Run({std::vector<float>(512), std::vector<float>(512)}, 512);
    EXPECT_EQ(fixture.plugin->equalizer.GetActiveSections(), row.written) << row.bars;
  }
}

TEST(SaldreyAutoEq, DisablePassNotchKeepsGainTypes) {
  // A steep roll-off above 4 kHz invites pass types; with the module's default only the types with
  // gain (Peak, PeakAnalog, LowShelf, HighShelf) may be written.
  std::vector<float> curve(1024);
  for (int i = 0; i < 1024; ++i) {
    const double f = GridFrequency(i);
    // Falls by 24 dB per octave: 0 dB up to 4 kHz, −24 dB at 8 kHz and −48 dB at 16 kHz.
    curve[static_cast<std::size_t>(i)] = static_cast<float>(f > 4000.0 ? -24.0 * std::log2(f / 4000.0) : 0.0);
  }
  for (const bool disabled : {true, false}) {
    SaldreyFixture fixture;
    fixture.plugin->autoEq.disablePassNotch = disabled;
    fixture.plugin->autoEq.maxAdaptionBars.Assign(6);
    std::vector<float> work = curve;
    fixture.plugin->autoEq.Equalize(work.data());
    ASSERT_GT(EnabledBands(fixture), 0);
    bool gainless = false;
    for (std::int32_t i = 0; i < 10; ++i) {
      // Relies on the order of the type constants: the types with gain come up to HighShelf, those
      // without after it.
      if (fixture.Band(i).Enabled) gainless = gainless || fixture.Band(i).Type > YFilterSection::HighShelf;
    }
    // Allowed, the roll-off is taken by a pass section.
    EXPECT_EQ(gainless, !disabled);
  }
}

TEST(SaldreyAutoEq, ResonancesBecomeCutBands) {
  struct Row {
    bool peakFilters;
    int type;
  };
  const Row rows[] = {{false, YFilterSection::Notch}, {true, YFilterSection::Peak}};
  for (const Row& row : rows) {
    SaldreyFixture fixture;
    fixture.plugin->autoEq.resonancePeakFilters = row.peakFilters;
    // A flat floor of −30 dB with two single-point peaks, at about 152 Hz and 1150 Hz. The setting
    // decides whether each becomes a notch or a peak filter, while depth and width stay the same.
    std::vector<float> curve(1024, -30.0f);
    curve[300] = -5.0f;
    curve[600] = -2.0f;
    fixture.plugin->autoEq.EqualizeResonances(curve.data(), 1024);
    ASSERT_EQ(EnabledBands(fixture), 2) << row.peakFilters;
    for (std::int32_t i = 0; i < 2; ++i) {
      EXPECT_EQ(fixture.Band(i).Type, row.type);
      EXPECT_DOUBLE_EQ(fixture.Band(i).Y, -18.0);
      EXPECT_DOUBLE_EQ(fixture.Band(i).Width, 0.06312892586704234);
    }
    // The highest peak first.
    EXPECT_NEAR(fixture.Band(0).X, std::log10(GridFrequency(600)), 3.0 / 1023.0);
  }
}

TEST(SaldreyAutoEq, CaptureSwitchesTheFiltersOff) {
  SaldreyFixture fixture;
  SaldreyPlugin& plugin = *fixture.plugin;
  // The same call starts the capture here and ends it further down.
  plugin.autoEq.PerformAnalyseTarget();
  EXPECT_TRUE(plugin.autoEq.IsCapturing());
  EXPECT_FALSE(plugin.equalizer.model.ShapeGraphEnabled);
  EXPECT_FALSE(plugin.equalizer.model.FilteringEnabled.load());
  fixture.Band(2).Enabled = true;
  fixture.Band(2).Y = 9.0;
  // The band's fields are written directly, so its processing values are refreshed and the design
  // is marked by hand.
  fixture.Band(2).RefreshProcessingValues();
  plugin.equalizer.MarkForUpdate();
  const std::vector<std::vector<float>> in = {Sine(2048, 300.0, 48000.0, 0.2f), Sine(2048, 500.0, 48000.0, 0.2f)};
  // Output must equal input sample for sample although a 9 dB band is on; once the capture ends,
  // the same input must come out changed.
  EXPECT_EQ(fixture.Run(in, 512), in);
  plugin.autoEq.PerformAnalyseTarget();
  EXPECT_FALSE(plugin.autoEq.IsCapturing());
  EXPECT_TRUE(plugin.equalizer.model.ShapeGraphEnabled);
  EXPECT_NE(fixture.Run(in, 512), in);
}

// After set-up nothing on the audio path allocates: band edits, designs and a fit written between
// two blocks.
TEST(SaldreyAutoEq, MidStreamFitAllocatesNothingOnTheAudioPath) {
  if (!AllocationCounter::kAvailable) GTEST_SKIP() << "needs a sanitizer build";
  SaldreyFixture fixture;
  SaldreyPlugin& plugin = *fixture.plugin;
  plugin.autoEq.AnalyzerSettings().enableWhenHidden = true;
  std::vector<float> left = Sine(512, 440.0, 48000.0, 0.3f), right = Sine(512, 660.0, 48000.0, 0.3f);
  std::vector<float> sideLeft(512, 0.1f), sideRight(512, -0.1f), outLeft(512), outRight(512);
  float* inputs[4] = {left.data(), right.data(), sideLeft.data(), sideRight.data()};
  float* outputs[2] = {outLeft.data(), outRight.data()};
  SaldreyPlugin::ProcessingContext context;
  // The context is prepared and one block processed before counting starts, so the work of a first
  // block is not counted.
  plugin.PrepareContext(nullptr, context);
  plugin.ProcessSignal(inputs, outputs, 512);
  plugin.autoEq.maxAdaptionBars.Assign(10);
  std::size_t counted = 0;
  for (std::int32_t round = 0; round < 4; ++round) {
    std::vector<float> curve = PeakCurve(3.0 + round, GridFrequency(200 + 150 * round), 2.0, 48000.0);
    plugin.autoEq.Equalize(curve.data());
    SaldreyFixture::SetValue(plugin.equalizer.saturation, 0.2 * round);
    // Created after the curve, the fit and the saturation change, so the count covers just the
    // processing calls of this round, on both the plain and the context path.
    AllocationCounter counter;
    plugin.ProcessSignal(inputs, outputs, 512);
    plugin.RefreshBeforeContexts(nullptr);
    plugin.ProcessContext(nullptr, context, inputs, outputs, 512);
    counted += counter.GetCount();
  }
  EXPECT_EQ(counted, 0u);
  // Guards against an empty pass: with no section running, a count of zero would say little about
  // the filters.
  EXPECT_GT(plugin.equalizer.GetActiveSections(), 0);
}
