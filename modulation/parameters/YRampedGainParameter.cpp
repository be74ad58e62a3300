/*
 * Scales a gain by a factor and hands out the applied gain as linear ramps, each starting where
 * the last one ended.
 */
#include "modulation/parameters/YRampedGainParameter.h"

#include <cmath>

#include "foundation/threads/RelaxedAccess.h"

namespace {

// Gains that differ by less than this are the same gain.
constexpr double kSameGain = 1e-10;

}  // namespace

bool YRampedGainParameter::ApplyGainDecibels(double factor) {
  if (!(factor >= 0.0) || !std::isfinite(factor)) return true;
  const double scaled = std::fmax(Value.Min, std::fmin(Value.Get() * factor, Value.Max));
  RelaxedStore(*Applied, scaled);
  RelaxedStore(AppliedChanged, true);
  if (scaled != Value.Get()) Value.Put(scaled);
  Value.MarkChanged();
  return true;
}

bool YRampedGainParameter::GetRamp(std::int32_t n, double& start, double& step, double scale) {
  const double current = GetApplied();
  // RampStart stays as it is here, so changes too small to count still add up until they make a
  // ramp.
  if (std::fabs(current - RampStart) < kSameGain) {
    start = current * scale;
    step = 0.0;
    return false;
  }
  start = RampStart * scale;
  step = n > 0 ? (current - RampStart) * scale / n : 0.0;
  RampStart = current;
  return true;
}
