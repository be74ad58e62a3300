#pragma once

#include "plugin/parameters/YFormattedParameter.h"
#include "values/YLogFrequencyValue.h"

extern template class YFormattedParameterOf<YLogFrequencyValue>;

// A frequency parameter of the equalizers: its value is log10 Hz and moves linearly with the
// position, so equal steps are equal ratios.
class YFrequencyParameter : public YFormattedParameterOf<YLogFrequencyValue> {
 public:
  using YFormattedParameterOf::YFormattedParameterOf;
};
