#pragma once

#include "modulation/parameters/YEnvelopeSignalling.h"
#include "plugin/parameters/YTimeParameter.h"

// "Delay", "Attack", "Hold", "Decay", "Release" and "Tremolo fade-in": seconds shown and typed in
// milliseconds, 0 to 1 s until the set-up gives the range.
class YEnvelopeTimeParameter : public YEnvelopeSignalling<YTimeParameter> {
 public:
  explicit YEnvelopeTimeParameter(double& variable) : YEnvelopeSignalling(variable, 0.0, 1.0) {}
};
