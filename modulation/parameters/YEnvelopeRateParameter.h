#pragma once

#include "modulation/parameters/YEnvelopeSignalling.h"
#include "plugin/parameters/YFrequencyParameter.h"

// "Tremolo rate": the decimal logarithm of a rate in Hz, shown and typed as a frequency; log10 20
// to log10 20000 until the set-up gives the range.
class YEnvelopeRateParameter : public YEnvelopeSignalling<YFrequencyParameter> {
 public:
  // The variable's value (log10 440 for the set) is the default.
  explicit YEnvelopeRateParameter(double& variable)
      : YEnvelopeSignalling(variable, 1.3010299956639813, 4.301029995663981) {}
};
