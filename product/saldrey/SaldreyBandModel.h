#pragma once

#include <cstdint>
#include <vector>

#include "modulation/modulators/YEqualizer.h"

// One band of the auto-equalizer: a single filter section of a section type, on both channels or
// on one side only (side 0: channels 0, 2, ...; side 1: channels 1, 3, ...).
struct SaldreyBandRecord {
  enum Side : std::int32_t { BothSides = -1, Side0 = 0, Side1 = 1 };

  bool Active = false;
  std::int32_t Type = 0;  // YFilterSection::Type
  double Frequency = 1000.0;
  double Gain = 0.0;  // dB
  double Q = 0.7071067811865476;
  std::int32_t Side = BothSides;
};

// The auto-equalizer's band model: its band records and how they become the band set's sections
// under the equalizer's depth, frequency ratio and nonlinear gain.
class SaldreyBandModel : public YEqualizerBandModel {
 public:
  void CreateBandParameters(YEqualizer& equalizer, std::int32_t bandCount) override;
  void ResetBand(YEqualizer& equalizer, std::int32_t index, std::int32_t flag) override;
  void CommitBand(YEqualizer& equalizer, std::int32_t index) override;
  void StoreGraph(const YStoreContext&, YEqualizer&) override {}
  void StoreAreas(const YStoreContext&, YEqualizer&) override {}
  void UpdateCurve(YEqualizer& equalizer) override;

  // The gain a band's section is designed with: scaled by the depth and, with nonlinear gain n,
  // bent towards g·|g|/24 so small gains get finer steps; never beyond the set gain's magnitude.
  double DesignGain(double gain) const;

  std::vector<SaldreyBandRecord> Records;
  double Depth = 1.0;
  double FrequencyRatio = 1.0;
  double NonlinearGain = 0.0;
  std::int32_t ActiveSections = 0;
};
