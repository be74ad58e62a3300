#pragma once

#include <atomic>
#include <cstdint>

#include "gui/editors/equalizer/YEqBandModel.h"
#include "gui/editors/equalizer/YEqBandSections.h"
#include "plugin/base/YAudioPluginBase.h"

// The auto-equalizer's band model: the equalizer view's bands, parameters and stored list, with
// the auto-equalizer's design rules. Each band designs its sections (the fundamental, then its
// repeats or harmonics, as the view draws them) under the equalizer's depth, frequency ratio and
// nonlinear gain, into a run of kSectionsPerBand sections of the band set that is its own: a
// section keeps its place, and its memory, whatever the band's other sections do.
class SaldreyBandModel : public YEqBandModel, public YHostRowProvider {
 public:
  static constexpr std::int32_t kSectionsPerBand = YEqBandDesign::kMaxSections;

  // The band set's sections for bandCount bands.
  static std::int32_t SectionsFor(std::int32_t bandCount) { return bandCount * kSectionsPerBand; }

  // The first section of a band's run designs the band's every section; the others are designed
  // with it.
  void CommitBand(YEqualizer& equalizer, std::int32_t index) override;
  // Designs every band, none while an analysis captures, and counts the sections that run.
  void UpdateCurve(YEqualizer& equalizer) override;
  // The bands' parameters take their host rows after the module's own, band by band ("EQ n").
  void AddHostRows(YAudioPluginBase& plugin) override { View.BandParameters.RegisterParameters(plugin); }

  // The inputs a band is designed with at this rate: Depth scales the gains (after the nonlinear
  // gain bent them), FrequencyRatio the frequencies.
  YEqBandDesignInputs DesignInputs(double rate) const;

  double Depth = 1.0;
  double FrequencyRatio = 1.0;
  double NonlinearGain = 0.0;
  std::int32_t ActiveSections = 0;
  // Cleared while an analysis captures, so it measures the unfiltered signal.
  std::atomic<bool> FilteringEnabled{true};
  // Whether the editor draws the bands' shapes; stored by the module.
  bool ShapeGraphEnabled = true;

 private:
  // Designs the run of band index; the number of its sections that run.
  std::int32_t DesignRun(YEqualizer& equalizer, std::int32_t index);
};
