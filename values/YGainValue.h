#pragma once

#include "values/YDoubleValue.h"

// A linear gain shown and typed in dB: 0.5 reads "-6.02 dB", a gain below 1e-10 "silence", and a
// typed d reads as 10^(d / 20). A text without a number leaves the gain alone.
class YGainValue : public YDoubleValue {
 public:
  Y_VALUE_TYPE_RECORD(YGainValue)
  using YDoubleValue::YDoubleValue;

 protected:
  YString TextOf(double value) const override;
  bool ParseFormatted(const YString& text, double& value) const override;
};
