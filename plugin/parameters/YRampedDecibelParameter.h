#pragma once

#include <cstdint>

#include "plugin/parameters/YFormattedParameter.h"
#include "plugin/parameters/YSquaredGainValue.h"

extern template class YFormattedParameterOf<YSquaredGainValue>;

// A level held as the square root of a linear gain, shown in dB of the gain, whose processing
// multiplies its blocks by ramps in linear gain.
class YRampedDecibelParameter : public YFormattedParameterOf<YSquaredGainValue> {
 public:
  using YFormattedParameterOf::YFormattedParameterOf;

  // Multiplies the gain by factor (the level by its square root), within the range, in both the
  // edited and the applied value. A factor below 0 counts as 0; one that is not a number changes
  // nothing.
  bool ApplyGainDecibels(double factor) override;
  // From the last ramp's end to the applied level, in linear gain times scale; a block of no
  // samples gets step 0.
  bool GetRamp(std::int32_t n, double& start, double& step, double scale) override;
};
