/*
 * Supplies the fallback ramp, which ignores its inputs but sets both outputs.
 */
#include "plugin/parameters/YDoubleParameter.h"

bool YDoubleParameter::GetRamp(std::int32_t, double& start, double& step, double) {
  start = 0.0;
  step = 0.0;
  return false;
}
