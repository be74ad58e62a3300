#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "modulation/modulators/YEqualizer.h"
#include "plugin/base/YAudioPluginBase.h"
#include "product/saldrey/SaldreyBand.h"
#include "product/saldrey/SaldreyBandParameters.h"

// The auto-equalizer's band model: its bands as the graph keeps them, their host parameters, their
// stored list, and how they become the band set's sections under the equalizer's depth, frequency
// ratio and nonlinear gain. Each band designs one section, from its applied values.
class SaldreyBandModel : public YEqualizerBandModel, public YHostRowProvider {
 public:
  // Makes the bands and their parameter sets, once; bandCount is 1 to 32.
  void CreateBandParameters(YEqualizer& equalizer, std::int32_t bandCount) override;
  // With flag set, or the first time, band index takes the default layout of the band count;
  // otherwise it keeps its values. Either way its applied values take the set ones.
  void ResetBand(YEqualizer& equalizer, std::int32_t index, std::int32_t flag) override;
  void CommitBand(YEqualizer& equalizer, std::int32_t index) override;
  // The bands as "point" children. Loading reads as many as there are bands and children, turns
  // off the bands the tree lacks and limits X and Y to the graph's ranges.
  void StoreGraph(const YStoreContext& context, YEqualizer& equalizer) override;
  // The areas overlay is not edited here; the equalizer keeps it as loaded.
  void StoreAreas(const YStoreContext&, YEqualizer&) override {}
  void UpdateCurve(YEqualizer& equalizer) override;
  // The bands' parameters take their host rows after the module's own, band by band.
  void AddHostRows(YAudioPluginBase& plugin) override;
  // Every band's applied values take its set ones.
  void RefreshProcessingValues();

  // The gain a band's section is designed with: bent by the nonlinear gain h towards
  // ±24·(|g|/24)^4 (so small gains get finer steps, ±24 dB stays), then scaled by the depth.
  double DesignGain(double gain) const;
  // The frequency a band's section is designed at: shifted by the ratio, within 20 Hz and just
  // below half the rate.
  double DesignFrequency(double logFrequency, double rate) const;

  std::int32_t GetBandCount() const { return static_cast<std::int32_t>(Bands.size()); }
  SaldreyBand& GetBand(std::int32_t index) { return *Bands[static_cast<std::size_t>(index)]; }
  SaldreyBandParameters& GetParameters(std::int32_t index) { return *Parameters[static_cast<std::size_t>(index)]; }

  std::vector<std::unique_ptr<SaldreyBand>> Bands;
  std::vector<std::unique_ptr<SaldreyBandParameters>> Parameters;
  // What the band parameters tell of their changes; set before the parameters are made.
  YBandSetLink* Link = nullptr;
  double Depth = 1.0;
  double FrequencyRatio = 1.0;
  double NonlinearGain = 0.0;
  std::int32_t ActiveSections = 0;
  // Cleared while an analysis captures, so it measures the unfiltered signal.
  std::atomic<bool> FilteringEnabled{true};
  // Whether the editor draws the bands' shapes; stored by the module.
  bool ShapeGraphEnabled = true;

 private:
  void PlaceDefault(std::int32_t index);

  std::int32_t laidOut = 0;
};
