#pragma once

#include <cstdint>

#include "plugin/parameters/YFormattedParameter.h"

// A gain in dB ("+3.00 dB") over [min, max], whose processing multiplies its blocks by ramps
// in linear gain.
class YGainParameter : public YFormattedParameter {
 public:
  // The variable's value is the default; the variable is then clamped into the range.
  YGainParameter(double& variable, double min, double max) : YFormattedParameter(variable, min, max) {}

  // Adds the gain factor in dB to both the edited and the applied value, within the range; a
  // factor of 0 gives the minimum, a negative one or one that is not a number changes nothing.
  bool ApplyGainDecibels(double gain) override;
  // From the last ramp's end to the applied value, scaled; a block of no samples gets step 0.
  bool GetRamp(std::int32_t n, double& start, double& step, double scale) override;
};
