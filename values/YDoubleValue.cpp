#include "values/YDoubleValue.h"

#include "foundation/math/Rounding.h"

YDoubleValue::YDoubleValue(double& variable, double min, double max) : YNumericValue(variable, min, max, 0.0, 0.0) {
  Default = variable;
  UpdateSteps();
  Format = "{+0.2} dB";
}

double YDoubleValue::GetSteppedNormalized() const {
  const double x = GetNormalized();
  if (Steps < 2) return x;
  return NearestOfSteps(x, Steps);
}

void YDoubleValue::Bind(const YDoubleRef& binding) {
  if (binding.DesignatesItself()) {
    Target = &Own;
    Put(binding.value);
  } else {
    Target = binding.target;
  }
  Changed = binding.hasValue;
  Default = Get();
}
