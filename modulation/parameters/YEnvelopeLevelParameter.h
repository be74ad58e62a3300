#pragma once

#include "modulation/parameters/YEnvelopeSignalling.h"
#include "modulation/parameters/YRampedGainParameter.h"

// "Sustain" and "Hold level": linear gains shown in dB, which the voice step reads as ramps.
class YEnvelopeLevelParameter : public YEnvelopeSignalling<YRampedGainParameter> {
 public:
  // The variable's value (1 for the set) is the default.
  explicit YEnvelopeLevelParameter(double& variable) : YEnvelopeSignalling(variable, 0.0, 1.0) {}
};
