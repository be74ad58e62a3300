#pragma once

#include "plugin/parameters/YFormattedParameter.h"
#include "values/YDoubleValue.h"

// A level held as the square root of a linear gain and shown in dB of the gain: 0.5 is a gain of
// 0.25, "-12.0 dB"; 0 is "silence". A typed dB number d reads as √(10^(d / 20)).
class YDecibelValue : public YDoubleValue {
 public:
  Y_VALUE_TYPE_RECORD(YDecibelValue)
  YDecibelValue(double& variable, double min, double max);

 protected:
  YString TextOf(double value) const override;
  bool ParseFormatted(const YString& text, double& value) const override;
};

extern template class YFormattedParameterOf<YDecibelValue>;

class YDecibelParameter : public YFormattedParameterOf<YDecibelValue> {
 public:
  using YFormattedParameterOf::YFormattedParameterOf;
};
