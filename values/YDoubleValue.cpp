/*
 * Sets where a double value keeps its number and which default it starts from.
 */
#include "values/YDoubleValue.h"

YDoubleValue::YDoubleValue(double& variable, double min, double max) : YContinuousValue(variable, min, max, 0.0, 0.0) {
  Default = variable;
  UpdateSteps();
  Format = "{+0.2} dB";
}

void YDoubleValue::Bind(const YDoubleRef& binding) {
  if (binding.DesignatesItself()) {
    // The binding may be short-lived, so its number is copied rather than pointed at.
    Target = &Own;
    Put(binding.value);
  } else {
    Target = binding.target;
  }
  Changed = binding.hasValue;
  Default = Get();
}
