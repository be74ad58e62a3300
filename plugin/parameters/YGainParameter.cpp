#include "plugin/parameters/YGainParameter.h"

#include <cmath>

#include "foundation/math/Decibels.h"

namespace {

// Gains that differ by less than this are the same gain.
constexpr double kSameDecibels = 1e-10;

double LinearGain(double decibels) { return std::exp(decibels * kNepersPerDecibel); }

}  // namespace

bool YGainParameter::ApplyGainDecibels(double gain) {
  const double decibels = std::log(gain) * kDecibelsPerNeper;
  // A factor that is no gain (negative or not a number) would otherwise land on the maximum.
  if (std::isnan(decibels)) return true;
  const double moved = std::fmax(Value.Min, std::fmin(*Value.Target + decibels, Value.Max));
  *Applied = moved;
  *Value.Target = moved;
  AppliedChanged = true;
  Value.Changed = true;
  return true;
}

bool YGainParameter::GetRamp(std::int32_t n, double& start, double& step, double scale) {
  const double current = *Applied;
  if (std::fabs(current - RampStart) < kSameDecibels) {
    start = scale * LinearGain(current);
    step = 0.0;
    return false;
  }
  start = scale * LinearGain(RampStart);
  step = n > 0 ? (scale * LinearGain(current) - start) / n : 0.0;
  RampStart = current;
  return true;
}
