#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "SaldreyFixture.h"
#include "gui/editors/equalizer/YEqSectionResponse.h"
#include "storage/tree/YXMLItem.h"
#include "support/StoredAttributes.h"

namespace {

constexpr double kRate = 48000.0;
constexpr std::size_t kImpulseLength = 16384;
// Below this design level the float render meets its own noise: it need only be as quiet.
constexpr double kCompared = -90.0;

// The magnitude of a response at a frequency, from its samples: a phasor turned a step a sample,
// set afresh every 1024 samples so its rounding cannot build up.
double RenderedDecibels(const std::vector<float>& response, double frequency) {
  const double w = 2.0 * M_PI * frequency / kRate;
  const double stepRe = std::cos(w), stepIm = -std::sin(w);
  double re = 0.0, im = 0.0, turnRe = 1.0, turnIm = 0.0;
  for (std::size_t n = 0; n < response.size(); ++n) {
    if (n % 1024 == 0) {
      turnRe = std::cos(w * static_cast<double>(n));
      turnIm = -std::sin(w * static_cast<double>(n));
    }
    re += response[n] * turnRe;
    im += response[n] * turnIm;
    const double nextRe = turnRe * stepRe - turnIm * stepIm;
    turnIm = turnRe * stepIm + turnIm * stepRe;
    turnRe = nextRe;
  }
  return 10.0 * std::log10(std::max(re * re + im * im, 1e-30));
}

// The design's magnitude: the view's sections of the bands, as the editor's curve draws them.
double DesignedDecibels(const YEqResponseView& view, double frequency) {
  const YEqSectionResponse response(2.0 * M_PI * frequency / kRate);
  YEqMagnitudeProduct product;
  for (std::int32_t i = 0; i < view.SectionCount; ++i) {
    double magnitude = 1.0;
    if (view.Sections[i].channels[0] && !response.SquaredMagnitude(view.Sections[i].section, magnitude)) return -200.0;
    product.Multiply(magnitude);
  }
  return product.SquaredToDb();
}

std::vector<float> Impulse() {
  std::vector<float> x(kImpulseLength, 0.0f);
  x[0] = 1.0f;
  return x;
}

struct BandCase {
  std::int32_t type;
  std::int32_t order;
  double depth;     // the harmonics' depth
  bool harmonics;   // every harmonic switch on, or every one off
  bool linear;
};

// One band of the case on a module of one channel; the others off.
void PlaceBand(SaldreyFixture& fixture, const BandCase& c) {
  fixture.DisableBands();
  YEqBand& band = fixture.Band(2);
  band.Enabled = true;
  band.Type = c.type;
  band.Order = c.order;
  band.X = std::log10(1000.0);
  band.Y = 6.0;
  band.Width = BandQToWidth(1.2);
  band.HarmonicsDepth = c.depth;
  band.HarmonicsLinear = c.linear;
  for (bool& on : band.HarmonicSwitches) on = c.harmonics;
  band.RefreshProcessingValues();
  fixture.plugin->equalizer.MarkForUpdate();
}

// The largest gap between render and design over 20 Hz … 20 kHz; NaN when a point the design
// puts below kCompared renders 5 dB louder than that.
double WorstGap(SaldreyFixture& fixture) {
  const std::vector<float> response = fixture.Run({Impulse()}, 512)[0];
  YEqResponseView& view = fixture.plugin->equalizer.model.View;
  fixture.plugin->equalizer.ShowDesignInView();
  view.SetSampleRate(1, kRate);
  view.ComputeCurve();
  double worst = 0.0;
  for (int i = 0; i <= 60; ++i) {
    const double frequency = 20.0 * std::pow(1000.0, i / 60.0);
    const double designed = DesignedDecibels(view, frequency);
    const double rendered = RenderedDecibels(response, frequency);
    if (designed < kCompared) {
      if (rendered > kCompared + 5.0) return NAN;
      continue;
    }
    worst = std::max(worst, std::fabs(rendered - designed));
  }
  return worst;
}

}  // namespace

// Every order of the pass and band types runs its repeats, and the peak and shelf types their
// harmonics, as the editor's design draws them.
TEST(SaldreyBandSections, EveryOrderAndHarmonicsPlayTheDesignedResponse) {
  std::vector<BandCase> cases;
  for (std::int32_t type = YFilterSection::LowPass; type <= YFilterSection::Notch; ++type) {
    for (std::int32_t order = 0; order <= YEqBandDesign::kMaxRepeats; ++order) cases.push_back({type, order, 0.0, true, false});
  }
  for (std::int32_t type = YFilterSection::Peak; type <= YFilterSection::HighShelf; ++type) {
    cases.push_back({type, 0, 0.5, true, false});
    cases.push_back({type, 0, 0.5, false, false});
    cases.push_back({type, 0, 0.7, true, true});
  }
  SaldreyFixture fixture(1, kRate);
  for (const BandCase& c : cases) {
    PlaceBand(fixture, c);
    const double gap = WorstGap(fixture);
    EXPECT_LE(gap, 0.05) << "type " << c.type << " order " << c.order << " depth " << c.depth << " switches "
                         << c.harmonics << " linear " << c.linear;
  }
  // The harmonics add sections: 1, 2, 4, 8 and 16 kHz at 48 kHz for an octave series.
  PlaceBand(fixture, {YFilterSection::Peak, 0, 0.5, true, false});
  fixture.Run({Impulse()}, 512);
  EXPECT_EQ(fixture.plugin->equalizer.GetActiveSections(), 5);
  PlaceBand(fixture, {YFilterSection::LowPass, 4, 0.0, true, false});
  fixture.Run({Impulse()}, 512);
  EXPECT_EQ(fixture.plugin->equalizer.GetActiveSections(), 5);
  EXPECT_EQ(fixture.plugin->GetTailLength(), 6 * SaldreyPlugin::kTailPerSection);
}

// The order a stored state gives (as a host's chunk brings it) steepens a low-pass band: each
// order adds the band's section once more, so an octave above the corner falls (order + 1) times
// as far as with order 0 (about 12 dB).
TEST(SaldreyBandSections, ALoadedOrderSteepensTheSlope) {
  double single = 0.0;
  for (std::int32_t order : {0, 1, 3}) {
    SaldreyFixture fixture(1, kRate);
    PlaceBand(fixture, {YFilterSection::LowPass, order, 0.0, true, false});
    YXMLItem saved("Module");
    fixture.plugin->Store(Saving(saved));
    SaldreyFixture loaded(1, kRate);
    loaded.plugin->Store(Loading(saved));
    ASSERT_EQ(loaded.Band(2).Order, order);
    const std::vector<float> response = loaded.Run({Impulse()}, 512)[0];
    const double slope = RenderedDecibels(response, 4000.0) - RenderedDecibels(response, 2000.0);
    if (order == 0) {
      single = slope;
      EXPECT_NEAR(single, -12.0, 1.5);
    } else {
      EXPECT_NEAR(slope, single * (order + 1), 0.01) << order;
    }
  }
}
