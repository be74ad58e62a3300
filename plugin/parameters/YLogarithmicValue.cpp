#include "plugin/parameters/YLogarithmicValue.h"

#include <cmath>

YLogarithmicValue::YLogarithmicValue(double& variable, double min, double max)
    : YDoubleValue(variable, min, max), LogMin(std::log(min)), LogMax(std::log(max)) {
  // Its texts are the controls' own, not a gain's.
  Format = YTinyString();
}
