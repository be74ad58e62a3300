#pragma once

#include <atomic>
#include <cstdint>

#include "gui/editors/equalizer/YEqBandModel.h"
#include "plugin/base/YAudioPluginBase.h"

// The auto-equalizer's band model: the equalizer view's bands, parameters and stored list, with
// the auto-equalizer's design rules. Each band designs one section under the equalizer's depth,
// frequency ratio and nonlinear gain.
class SaldreyBandModel : public YEqBandModel, public YHostRowProvider {
 public:
  // Designs every band, none while an analysis captures, and counts the sections that run.
  void UpdateCurve(YEqualizer& equalizer) override;
  // The bands' parameters take their host rows after the module's own, band by band ("EQ n").
  void AddHostRows(YAudioPluginBase& plugin) override { View.BandParameters.RegisterParameters(plugin); }

  // The gain a band's section is designed with: bent by the nonlinear gain h towards
  // ±24·(|g|/24)^4 (so small gains get finer steps, ±24 dB stays), then scaled by the depth.
  double DesignGain(double gain) const override;
  // The frequency a band's section is designed at: shifted by the ratio, within 20 Hz and just
  // below half the rate.
  double DesignFrequency(double logFrequency, double rate) const override;

  double Depth = 1.0;
  double FrequencyRatio = 1.0;
  double NonlinearGain = 0.0;
  std::int32_t ActiveSections = 0;
  // Cleared while an analysis captures, so it measures the unfiltered signal.
  std::atomic<bool> FilteringEnabled{true};
  // Whether the editor draws the bands' shapes; stored by the module.
  bool ShapeGraphEnabled = true;

 protected:
  // No depth, no bands.
  bool DesignsBands() const override { return Depth - 1e-10 > 0.0; }
};
