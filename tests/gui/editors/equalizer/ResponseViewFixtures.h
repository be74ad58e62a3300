#pragma once

#include <cmath>
#include <complex>
#include <cstdint>
#include <memory>
#include <numbers>

#include "gui/editors/equalizer/EqShapeCurve.h"
#include "gui/editors/equalizer/YEqResponseView.h"
#include "gui/editors/equalizer/YEqSectionSnapshot.h"

// A response view at a rate with bands added one by one (applied values follow X, Y and width).
struct ResponseViewFixture {
  explicit ResponseViewFixture(double rate = 48000.0, std::int32_t channels = 2) {
    view.SetSampleRate(channels, rate);
  }
  YEqBand& AddBand(double hertz, double gain, std::int32_t type = 0, double width = 0.5) {
    YEqBand& band = view.BandLayer.Bands.Add(std::make_unique<YEqBand>());
    band.X = std::log10(hertz), band.Y = gain, band.Type = type, band.Width = width;
    band.HarmonicsMaxCount = 0;
    band.RefreshProcessingValues();
    view.BandCount = view.BandLayer.Bands.GetCount();
    return band;
  }
  // The sections designed, as (type, frequency, gain) for tables.
  std::int32_t Count() const { return view.SectionCount; }
  const YFilterSectionDesign& Section(std::int32_t i) const { return view.Sections[i].section; }

  YEqResponseView view;
};

// A channel's curve as an editor that draws the view makes it: over its own snapshot of the view.
struct ChannelCurve {
  ChannelCurve(YEqResponseView& view, std::int32_t channel) {
    Source.View = &view;
    Source.Channel = channel;
    Curve.Source = &Source;
    Curve.FillAlpha = 0.4f;
  }
  ChannelCurve(const ChannelCurve&) = delete;
  ChannelCurve& operator=(const ChannelCurve&) = delete;

  YEqSectionSnapshot Source;
  EqShapeCurve Curve;
};

// The response of the view's sections and pass filters for a channel, straight from the
// coefficients with std::complex: serial or parallel as the view says.
inline double ReferenceLevel(const YEqResponseView& view, std::int32_t channel, double hertz) {
  const std::complex<double> z = std::exp(std::complex<double>(0.0, -2.0 * std::numbers::pi * hertz / view.SampleRate));
  auto response = [&](const YFilterSectionDesign& s) {
    return (s.b0 + s.b1 * z + s.b2 * z * z) / (1.0 - s.c1 * z - s.c2 * z * z);
  };
  std::complex<double> sum = 0.0;
  double product = 1.0;
  std::int32_t count = 0;
  for (std::int32_t i = 0; i < view.SectionCount; ++i) {
    const YEqDisplaySection& entry = view.Sections[i];
    if (entry.band != nullptr && entry.band->Mute) continue;
    ++count;
    const std::complex<double> h = entry.channels[channel & 1] ? response(entry.section) : 1.0;
    sum += h;
    product *= std::abs(h);
  }
  double a = product;
  if (view.IsParallel() && count > 0) a = std::abs(sum) / (view.ParallelMode == 2 ? 1.0 : count);
  for (const PassFilter* pass : {&view.HighPass, &view.LowPass}) {
    if (!pass->On) continue;
    for (std::int32_t i = 0; i < pass->Count; ++i) a *= std::abs(response(pass->Sections[i]));
  }
  return 20.0 * std::log10(std::max(a, 1e-10));
}
