#pragma once

#include <cstdint>

#include "values/YIntValue.h"

// An exponent shown as its power of two: a block size of 512 is held as 9. Typed numbers between
// two powers take the lower one; the format pattern is not used.
class YPowerOfTwoValue : public YIntValue {
 public:
  Y_VALUE_TYPE_RECORD(YPowerOfTwoValue)
  using YIntValue::YIntValue;

  // Rounds the exponent to the nearest, where the plain position truncates.
  YString GetTextForNormalized(double x) const override;

 protected:
  YString TextOf(std::int32_t exponent) const override;
  bool ParseFormatted(const YString& text, std::int32_t& exponent) const override;
};
