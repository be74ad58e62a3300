#pragma once

#include <string>
#include <vector>

#include "modulation/modulators/YEqualizer.h"
#include "storage/store/StoreSettings.h"
#include "storage/tree/YXMLItem.h"

// A band model that records what the band set asks of it, stores one number per band under
// "Graph" and designs every band as a peak from its own gain.
class FakeBandModel : public YEqualizerBandModel {
 public:
  void CreateBandParameters(YEqualizer&, std::int32_t bandCount) override {
    calls.push_back("create " + std::to_string(bandCount));
  }
  void ResetBand(YEqualizer&, std::int32_t index, std::int32_t flag) override {
    calls.push_back("reset " + std::to_string(index) + " " + std::to_string(flag));
  }
  void CommitBand(YEqualizer& equalizer, std::int32_t index) override {
    calls.push_back("commit " + std::to_string(index));
    if (equalizer.SampleRate >= 1.0 && index < static_cast<std::int32_t>(gains.size())) {
      equalizer.GetBand(index).Section.Design(YFilterSection::Peak, gains[index], 300.0 * (index + 1),
                                              equalizer.SampleRate, 1.0);
    }
  }
  void StoreGraph(const YStoreContext& context, YEqualizer&) override {
    calls.push_back(context.IsSaving() ? "save graph" : "load graph");
    StoreDouble(context, "Bands", graphValue, 0.0);
  }
  void StoreAreas(const YStoreContext& context, YEqualizer&) override {
    calls.push_back(context.IsSaving() ? "save areas" : "load areas");
  }
  void UpdateCurve(YEqualizer&) override { calls.push_back("curve"); }

  std::vector<std::string> calls;
  std::vector<double> gains;
  double graphValue = 0.0;
};
