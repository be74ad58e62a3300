#pragma once

#include <cmath>
#include <cstdint>

#include "foundation/text/YFormatter.h"
#include "foundation/text/YHashedName.h"
#include "plugin/multiparameters/YMultiParameter.h"

// How a preset tree holds a multiparameter's value: under its number from 1, on the step grid
// of its positions from 3 positions on.
inline YHashedName PresetValueKey(std::int32_t index) { return YHashedName(FormatInteger(index + 1, 10, 0, u' ')); }

inline double SnappedToSteps(const YMultiParameter& multi, double v) {
  const std::int32_t steps = multi.GetStepCount();
  return steps >= 3 ? std::round(v * (steps - 1)) / (steps - 1) : v;
}
