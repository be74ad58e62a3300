#include "modulation/modulators/YLogarithmicParameter.h"

#include <cmath>
#include <numbers>

double YLogarithmicParameter::ToStoredValue(double value) const { return std::log10(value); }

double YLogarithmicParameter::FromStoredValue(double stored) const {
  const double x = std::exp(stored * std::numbers::ln10);
  // The store clamps the result into the range afterwards.
  if (x < Value.Min + 1e-4) return Value.Min;
  if (x > Value.Max - 1e-4) return Value.Max;
  return x;
}
