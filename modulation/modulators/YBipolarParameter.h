#pragma once

#include "modulation/modulators/YSignedDoubleValue.h"
#include "plugin/parameters/YFormattedParameter.h"

extern template class YFormattedParameterOf<YSignedDoubleValue>;

// A signed continuous parameter with an exact "0" at its centre, shown with an explicit sign.
class YBipolarParameter : public YFormattedParameterOf<YSignedDoubleValue> {
 public:
  // Over [a, b]; the variable's value is the default.
  YBipolarParameter(double& variable, double a, double b) : YFormattedParameterOf(variable, a, b) {}
};
