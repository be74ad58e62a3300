/*
 * Turns moves of a level into ramps in linear gain: ApplyGainDecibels writes the applied value,
 * and the next GetRamp runs from RampStart to it.
 */
#include "plugin/parameters/YRampedDecibelParameter.h"

#include <cmath>

#include "plugin/parameters/YFormattedParameterMembers.h"

namespace {

constexpr double kSameLevel = 1e-10;

}  // namespace

bool YRampedDecibelParameter::ApplyGainDecibels(double factor) {
  if (std::isnan(factor)) return true;
  // Level 0.5 and factor 4 give 2 * 0.5 = 1, which is four times the gain.
  const double level = std::sqrt(std::fmax(factor, 0.0)) * std::fabs(Value.Get());
  const double moved = std::fmax(Value.Min, std::fmin(level, Value.Max));
  RelaxedStore(*Applied, moved);
  RelaxedStore(AppliedChanged, true);
  Value.Put(moved);
  Value.MarkChanged();
  return true;
}

bool YRampedDecibelParameter::GetRamp(std::int32_t n, double& start, double& step, double scale) {
  const double current = GetApplied();
  // RampStart stays as it is here, so that moves too small for a ramp add up until they make one.
  if (!(std::fabs(current - RampStart) >= kSameLevel)) {
    start = current * current * scale;
    step = 0.0;
    return false;
  }
  const double from = RampStart;
  RampStart = current;
  start = from * from * scale;
  // From level 1 to 2 over 4 samples at scale 1: start 1, step (4 - 1) / 4 = 0.75.
  step = n > 0 ? (current * current * scale - start) / n : 0.0;
  return true;
}

template class YFormattedParameterOf<YSquaredGainValue>;
