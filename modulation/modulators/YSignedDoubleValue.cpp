#include "modulation/modulators/YSignedDoubleValue.h"

#include <cmath>

YSignedDoubleValue::YSignedDoubleValue(double& variable, double a, double b) : YDoubleValue(variable) {
  Min = a;
  Max = b;
  Default = variable;
  // Clamps (setting Changed when the value moves) and takes the steps from the range.
  UpdateSteps();
  Format = "{0;+.02}";
  Centre = 0.5;
}

YString YSignedDoubleValue::TextOf(double value) const {
  return std::fabs(value) < 1e-10 ? YString("0") : YDoubleValue::TextOf(value);
}
