#pragma once

#include <cstdint>

#include "values/YContinuousValue.h"
#include "values/YDoubleRef.h"

// A continuous value over a double.
class YDoubleValue : public YContinuousValue<double> {
 public:
  Y_VALUE_TYPE_RECORD(YDoubleValue)
  YDoubleValue() = default;
  explicit YDoubleValue(double& variable) : YContinuousValue(variable) {}
  // A gain in dB over [min, max]: its default is the variable's value as given, the variable is
  // then clamped into the range, and it reads "+3.00 dB".
  YDoubleValue(double& variable, double min, double max);

  // Keeps the number where the binding says; that number becomes the default, and the binding's
  // has-value the changed flag. Nothing is clamped.
  void Bind(const YDoubleRef& binding);
};
