#pragma once

#include <cstdint>

#include "values/YContinuousValue.h"

// A continuous value over a 32-bit float (the generator's harmonic tables hold floats); the value
// type "float" of the GUI description language. Positions turn into values in single precision.
class YFloatValue : public YContinuousValue<float> {
 public:
  Y_VALUE_TYPE_RECORD(YFloatValue)
  YFloatValue() = default;
  explicit YFloatValue(float& variable) : YContinuousValue(variable) {}

  // The stored form: 8 decimals, which a float's precision never exceeds.
  YString GetText() const override;
  float FromNormalized(double x) const override;

 protected:
  // Without a format, a text that starts with no number is no value (the variable stays).
  bool ParseFormatted(const YString& text, float& value) const override;
};
