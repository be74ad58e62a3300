#pragma once

#include "values/YDoubleValue.h"

// A plain number over a range given at construction, shown with four decimals ("0.7071"): the
// follower's and the envelope's "Bandpass Q".
class YFourDecimalsValue : public YDoubleValue {
 public:
  Y_VALUE_TYPE_RECORD(YFourDecimalsValue)
  // The variable's value is the default, then clamped into [min, max].
  YFourDecimalsValue(double& variable, double min, double max) : YDoubleValue(variable, min, max) {
    Format = "{0.4}";
  }
};
