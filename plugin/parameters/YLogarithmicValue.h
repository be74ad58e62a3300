#pragma once

#include "plugin/parameters/YDoubleValue.h"

// A continuous value over a range of positive numbers (frequencies, times) whose controls move
// along a logarithmic curve; the controls that use it define the curve and the texts.
class YLogarithmicValue : public YDoubleValue {
 public:
  Y_VALUE_TYPE_RECORD(YLogarithmicValue)
  // The default is the variable's value; the variable is then clamped into [min, max].
  YLogarithmicValue(double& variable, double min, double max);

  double LogMin;
  double LogMax;
};
