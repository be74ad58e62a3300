#pragma once

#include <cstdint>

#include "values/YDoubleRef.h"
#include "values/YNumericValue.h"

// A continuous value, 0 to 1 in steps of 0.00025 (0.0025 at a time) until the owner sets its own.
class YDoubleValue : public YNumericValue<double> {
 public:
  Y_VALUE_TYPE_RECORD(YDoubleValue)
  YDoubleValue() : YNumericValue(0.0, 1.0, 0.00025, 0.0025) {}
  explicit YDoubleValue(double& variable) : YNumericValue(variable, 0.0, 1.0, 0.00025, 0.0025) {}
  // A gain in dB over [min, max]: its default is the variable's value as given, the variable is
  // then clamped into the range, and it reads "+3.00 dB".
  YDoubleValue(double& variable, double min, double max);

  // With Steps of 2 or more, the nearest of Steps evenly spaced positions.
  double GetSteppedNormalized() const override;
  // Keeps the number where the binding says; that number becomes the default, and the binding's
  // has-value the changed flag. Nothing is clamped.
  void Bind(const YDoubleRef& binding);

  // 0 for a continuous value.
  std::int32_t Steps = 0;
};
