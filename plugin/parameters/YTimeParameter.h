#pragma once

#include "plugin/parameters/YFormattedParameter.h"
#include "values/YTimeValue.h"

extern template class YFormattedParameterOf<YTimeValue>;

class YTimeParameter : public YFormattedParameterOf<YTimeValue> {
 public:
  YTimeParameter(double& variable, double min, double max, YTimeValue::Curve curve = YTimeValue::Curve::Quartic)
      : YFormattedParameterOf(variable, min, max, curve) {}
};

// A quartic time whose minimum means "none": its creator names the bottom text ("Auto" for the
// band dynamics' attack and release), "Off" until then.
class YOptionalTimeParameter : public YTimeParameter {
 public:
  YOptionalTimeParameter(double& variable, double min, double max) : YTimeParameter(variable, min, max) {
    Value.BottomText = "Off";
  }
};
