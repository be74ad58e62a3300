#include "plugin/multiparameters/YMultiParameterValueParameter.h"

#include <cmath>

double YMultiParameterValueParameter::GetNormalized() const {
  if (Value.Min == Value.Max) return 0.0;
  const double x = Value.GetNormalized();
  const std::int32_t steps = Value.Steps;
  if (steps < 3) return x;
  return std::nearbyint(x * (steps - 1)) / (steps - 1);
}
