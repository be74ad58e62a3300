#pragma once

#include <cstdint>

#include "modulation/parameters/YLinearGainParameter.h"

// A linear gain that the block processing reads as a ramp (the follower's and the pitch mode's
// "Threshold", the envelope's levels), and that a gain factor scales.
class YRampedGainParameter : public YLinearGainParameter {
 public:
  using YLinearGainParameter::YLinearGainParameter;

  // The edited gain times factor, within the range, becomes the edited and the applied value. A
  // factor that is negative or not finite changes nothing.
  bool ApplyGainDecibels(double factor) override;
  // From the last ramp's end (or the last sync) to the applied gain, both times scale, over n
  // samples; the ramp then ends at the applied gain. Without a change since: false, the applied
  // gain times scale and step 0.
  bool GetRamp(std::int32_t n, double& start, double& step, double scale) override;
};
