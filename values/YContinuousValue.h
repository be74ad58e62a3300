#pragma once

#include <cstdint>

#include "foundation/math/Rounding.h"
#include "values/YNumericValue.h"

// A continuous value over a floating-point number, 0 to 1 in steps of 0.00025 (0.0025 at a time)
// until a description or the owner sets others, and optionally snapped to evenly spaced positions.
template <class T>
class YContinuousValue : public YNumericValue<T> {
 public:
  YContinuousValue() : YNumericValue<T>(T(0), T(1), T(0.00025), T(0.0025)) {}
  explicit YContinuousValue(T& variable) : YNumericValue<T>(variable, T(0), T(1), T(0.00025), T(0.0025)) {}
  YContinuousValue(T& variable, T min, T max, T inc, T maxInc) : YNumericValue<T>(variable, min, max, inc, maxInc) {}

  // With Steps of 2 or more, the nearest of Steps evenly spaced positions.
  double GetSteppedNormalized() const override {
    const double x = this->GetNormalized();
    if (Steps < 2) return x;
    return NearestOfSteps(x, Steps);
  }

  // 0 for a continuous value.
  std::int32_t Steps = 0;
};
