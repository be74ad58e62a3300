#pragma once

#include "plugin/parameters/YFormattedParameter.h"
#include "values/YGainValue.h"

extern template class YFormattedParameterOf<YGainValue>;

// A level held as a linear gain and shown and typed in dB (YGainValue). The equalizers'
// YGainParameter is the other kind: its value is the dB number itself.
class YLinearGainParameter : public YFormattedParameterOf<YGainValue> {
 public:
  using YFormattedParameterOf::YFormattedParameterOf;
};
