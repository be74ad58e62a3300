#pragma once

#include "values/YFrequencyValue.h"
#include "values/YRootCurveValue.h"

// A frequency on the fourth-root curve (the modulators' rates).
class YRootCurveFrequencyValue : public YFourthRootCurveOf<YFrequencyValue> {
 public:
  Y_VALUE_TYPE_RECORD(YRootCurveFrequencyValue)
  using YPositionCurveOf::YPositionCurveOf;
};
