#pragma once

#include "values/YDoubleValue.h"

// A phase as a fraction of a cycle, shown as degrees with the percentage, "90° (25.0%)", and typed
// in degrees: "90" reads as 0.25. A text without a number leaves the phase alone.
class YPhaseValue : public YDoubleValue {
 public:
  Y_VALUE_TYPE_RECORD(YPhaseValue)
  using YDoubleValue::YDoubleValue;

 protected:
  YString TextOf(double value) const override;
  bool ParseFormatted(const YString& text, double& value) const override;
};
