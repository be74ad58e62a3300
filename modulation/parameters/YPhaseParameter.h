#pragma once

#include "plugin/parameters/YFormattedParameter.h"
#include "values/YPhaseValue.h"

extern template class YFormattedParameterOf<YPhaseValue>;

// The phase and interval parameters of the modulator's modes: a fraction of a cycle, shown and
// typed in degrees.
class YPhaseParameter : public YFormattedParameterOf<YPhaseValue> {
 public:
  using YFormattedParameterOf::YFormattedParameterOf;
};
