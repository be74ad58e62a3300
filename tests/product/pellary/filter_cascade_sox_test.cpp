// The band cascades against sox, an independent implementation. Each band's sections, rewritten as
// sox's own equalizer effects from their design values, must filter a sweep like our cascade does,
// sample by sample; and sines through sox's biquad fed our coefficients must come out at the gains
// MagnitudeDbAt states, so a wrong sign of a feedback term cannot pass.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "product/pellary/YFilterCascade.h"
#include "support/SoxTest.h"

namespace filter_cascade_sox_test {

namespace {

constexpr double Rate = SoxTest::Rate;

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

// sox's own effect for a section, from its design values; biquad with our coefficients where sox
// has no such design (and always with ownCoefficients).
std::string EffectOf(const YFilterSectionDesign& s, bool ownCoefficients) {
  const std::string f = Number(s.frequency), q = Number(s.q) + "q", g = Number(s.gain);
  if (!ownCoefficients) {
    switch (s.type) {
      case YFilterSection::Peak:
        return "equalizer " + f + " " + q + " " + g;
      case YFilterSection::LowShelf:
        return "bass " + g + " " + f + " " + q;
      case YFilterSection::HighShelf:
        return "treble " + g + " " + f + " " + q;
      case YFilterSection::LowPass:
        return "lowpass -2 " + f + " " + q;
      case YFilterSection::HighPass:
        return "highpass -2 " + f + " " + q;
      case YFilterSection::BandPass:
        return "bandpass " + f + " " + q;
      case YFilterSection::Notch:
        return "bandreject " + f + " " + q;
      case YFilterSection::AllPass:
        return "allpass " + f + " " + q;
    }
  }
  // sox takes the denominator a0, a1, a2: our feedback terms with their sign flipped.
  return "biquad " + Number(s.b0) + " " + Number(s.b1) + " " + Number(s.b2) + " 1 " + Number(-s.c1) + " " +
         Number(-s.c2);
}

std::string EffectsOf(const YFilterCascade& cascade, bool ownCoefficients) {
  std::string effects;
  for (int i = 0; i < cascade.GetCount(); ++i) effects += " " + EffectOf(cascade.GetSections()[i], ownCoefficients);
  return effects;
}

using FilterCascadeSox = SoxTest;

struct Band {
  FilterKind kind;
  double gain, frequency, width, order;
};

// One band of every type, with steep, blended and corrected designs among them.
constexpr Band Bands[] = {
    {FilterKind::Peak, 6.0, 1000.0, 0.5, 5.0},
    {FilterKind::PeakAnalog, -12.0, 3000.0, 0.3, 5.0},
    {FilterKind::BandShelfHO, 6.0, 1000.0, 0.5, 5.0},
    {FilterKind::BandShelfOrderHO, -12.0, 2000.0, 0.5, 2.5},
    {FilterKind::LowShelfHO, 6.0, 300.0, 0.5, 5.0},
    {FilterKind::HighShelfHO, -12.0, 4000.0, 0.3, 5.0},
    {FilterKind::LowShelf, 6.0, 200.0, 0.8746168546108438, 5.0},
    {FilterKind::HighShelf, -12.0, 6000.0, 0.6, 5.0},
    {FilterKind::LowSlope, 6.0, 1000.0, 0.5, 5.0},
    {FilterKind::HighSlope, -12.0, 12000.0, 0.5, 5.0},
    {FilterKind::BandPass, 0.0, 1000.0, 0.5, 5.0},
    {FilterKind::Notch, 0.0, 60.0, 0.2, 5.0},
    {FilterKind::LowPass, 0.0, 3000.0, 0.8746168546108438, 3.0},
    {FilterKind::HighPass, 0.0, 200.0, 0.8746168546108438, 2.0},
    {FilterKind::AllPass, 0.0, 5000.0, 0.5, 1.0},
};

YFilterCascade Designed(const Band& band) {
  YFilterCascade cascade;
  cascade.Design(band.kind, band.gain, band.frequency, Rate, 20.0 - 19.95 * std::pow(band.width, 0.25), band.width,
                 band.order);
  return cascade;
}

TEST_F(FilterCascadeSox, CascadesFilterLikeSoxsOwnEffects) {
  // Low enough that no section inside sox's chain clips.
  const std::vector<float> input = Sweep(24000, 0.08, 0.02, 3);
  for (const Band& band : Bands) {
    SCOPED_TRACE(static_cast<int>(band.kind));
    YFilterCascade cascade = Designed(band);
    std::vector<float> ours(input.size());
    std::vector<YFilterSectionState> states(cascade.GetCount());
    std::vector<YFilterSection> sections(cascade.GetSections(), cascade.GetSections() + cascade.GetCount());
    YFilterSection::ProcessChainPerSample(sections.data(), states.data(), cascade.GetCount(), input.data(),
                                          ours.data(), static_cast<int>(input.size()), false);
    ExpectSameSignal(ours, ThroughSox(input, EffectsOf(cascade, false)), 1e-5);
  }
}

TEST_F(FilterCascadeSox, SinesComeOutAtTheStatedMagnitude) {
  // One second per sine; the level is read over the last half second, a whole number of periods.
  const double frequencies[] = {40.0, 200.0, 1000.0, 4000.0, 15000.0};
  constexpr int Segment = 48000;
  constexpr double Amplitude = 0.1;
  std::vector<float> input;
  for (double f : frequencies) {
    for (int i = 0; i < Segment; ++i) input.push_back(static_cast<float>(Amplitude * std::sin(2.0 * M_PI * f * i / Rate)));
  }
  for (const Band& band : Bands) {
    SCOPED_TRACE(static_cast<int>(band.kind));
    const YFilterCascade cascade = Designed(band);
    const std::vector<float> sox = ThroughSox(input, EffectsOf(cascade, true));
    ASSERT_EQ(sox.size(), input.size());
    for (int k = 0; k < 5; ++k) {
      double sum = 0.0;
      for (int i = Segment / 2; i < Segment; ++i) sum += static_cast<double>(sox[k * Segment + i]) * sox[k * Segment + i];
      const double measured = 20.0 * std::log10(std::sqrt(sum / (Segment / 2)) / (Amplitude / std::sqrt(2.0)));
      const double stated = cascade.MagnitudeDbAt(frequencies[k], Rate);
      if (stated > -50.0) {
        EXPECT_NEAR(measured, stated, 0.005) << frequencies[k] << " Hz";
      } else {
        EXPECT_LT(measured, -45.0) << frequencies[k] << " Hz";
      }
    }
  }
}

}  // namespace

}  // namespace filter_cascade_sox_test
