#pragma once

#include "values/YDoubleValue.h"

// A fraction shown and typed as a percentage: 0.5 reads "50.0%", and "25" reads as 0.25. The
// format pattern is not used.
class YPercentValue : public YDoubleValue {
 public:
  Y_VALUE_TYPE_RECORD(YPercentValue)
  using YDoubleValue::YDoubleValue;

 protected:
  YString TextOf(double value) const override;
  bool ParseFormatted(const YString& text, double& value) const override;
};
