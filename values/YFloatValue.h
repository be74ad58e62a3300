#pragma once

#include <cstdint>

#include "values/YNumericValue.h"

// A continuous value over a 32-bit float (the generator's harmonic tables hold floats), 0 to 1 in
// steps of 0.00025 (0.0025 at a time) until a description or the owner sets others; the value type
// "float" of the GUI description language. Positions turn into values in single precision.
class YFloatValue : public YNumericValue<float> {
 public:
  Y_VALUE_TYPE_RECORD(YFloatValue)
  YFloatValue() : YNumericValue(0.0f, 1.0f, 0.00025f, 0.0025f) {}
  explicit YFloatValue(float& variable) : YNumericValue(variable, 0.0f, 1.0f, 0.00025f, 0.0025f) {}

  // The stored form: 8 decimals, which a float's precision never exceeds.
  YString GetText() const override;
  // With Steps of 2 or more, the nearest of Steps evenly spaced positions.
  double GetSteppedNormalized() const override;
  float FromNormalized(double x) const override;

  // 0 for a continuous value.
  std::int32_t Steps = 0;

 protected:
  // Without a format, a text that starts with no number is no value (the variable stays).
  bool ParseFormatted(const YString& text, float& value) const override;
};
