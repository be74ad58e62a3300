#pragma once

#include "modulation/parameters/YEnvelopeSignalling.h"
#include "plugin/parameters/YFormattedParameter.h"

// "Smoothing", "Tremolo", the three stage shapes and the reserved host positions: percentages,
// 0 to 1 until the set-up gives the range.
class YEnvelopePercentParameter : public YEnvelopeSignalling<YPercentParameter> {
 public:
  YEnvelopePercentParameter() = default;
  explicit YEnvelopePercentParameter(double& variable) : YEnvelopeSignalling(variable) {}
};
