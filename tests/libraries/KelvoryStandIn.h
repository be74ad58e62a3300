#pragma once

#include <cstdint>

#include "plugin/base/YAudioPlugin.h"
#include "plugin/parameters/YGainParameter.h"

// The plug-in of the host tests' library, which has the product's entry points around a plug-in
// small enough to check every answer: "Kelvory", one stereo bus in and out, and one host
// parameter, "Output gain" from -24 to +24 dB, applied to the signal with a ramp and kept in the
// state.
class KelvoryStandIn final : public YAudioPlugin {
 public:
  explicit KelvoryStandIn(const YPluginCreationInfo& info);

  void InitializePlugin() override;
  void ProcessSignal(float** inputs, float** outputs, std::int32_t samples) override;

  double outputGainValue = 0.0;
  YGainParameter outputGain{outputGainValue, -24.0, 24.0};
};
