/*
 * Adds wheel units to the position: 400 units move 0.5 to 0.6.
 */
#include "values/YNormalizedDragValue.h"

namespace {

constexpr double kPositionPerUnit = 2.5e-4;

}  // namespace

bool YNormalizedDragValue::WheelStep(std::int32_t delta) {
  return SetNormalized(LimitToUnit(GetNormalized() + delta * kPositionPerUnit));
}
