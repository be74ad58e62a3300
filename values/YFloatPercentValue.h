#pragma once

#include "values/YFloatValue.h"

// A float fraction shown and typed as a percentage, for the float parameters the generator builds
// in arrays: 0.5 reads "50.0%", "25" and "25%" read as 0.25. The decimals follow the widened
// float, so a stored 0.01 (just below a hundredth as a float) reads "1.00%". The format pattern
// is not used; the stored form stays the plain fraction.
class YFloatPercentValue : public YFloatValue {
 public:
  Y_VALUE_TYPE_RECORD(YFloatPercentValue)
  using YFloatValue::YFloatValue;

 protected:
  YString TextOf(float value) const override;
  // Any text is a value: one without a leading number reads as 0, which the range then limits.
  bool ParseFormatted(const YString& text, float& value) const override;
};
