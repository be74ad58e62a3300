#pragma once

#include "plugin/parameters/YDecibelParameter.h"

// The square root of a linear gain, shown and typed in dB of the gain, as the value part of a
// ramped level: the square spreads low levels over more of the travel. Drags by its fine increment.
class YSquaredGainValue : public YDecibelValue {
 public:
  Y_VALUE_TYPE_RECORD(YSquaredGainValue)
  using YDecibelValue::YDecibelValue;
};
