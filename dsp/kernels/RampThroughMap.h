#pragma once

#include <cmath>

#include "dsp/kernels/SimdKernelTable.h"
#include "platform/vector/PlatformVector.h"

// The ramp of a curve whose map is its own kernel, as every instruction-set build's curve kernels
// run it: the positions through the table, then the map in place.
namespace curve_ramps {
// Internal linkage on purpose: every instruction-set build compiles its own copy.
namespace {

// A real ramp unless the step is too small to move.
inline void FillPositions(float* output, int count, double start, double step) {
  if (std::fabs(step) >= 1e-10) {
    SimdKernelTable::Get<KernelSlot::RampFillFloat>()(output, count, start, step);
  } else {
    platform::VectorSet(static_cast<float>(start), output, count);
  }
}

inline void FillPositions(double* output, int count, double start, double step) {
  if (std::fabs(step) >= 1e-10) {
    SimdKernelTable::Get<KernelSlot::RampFillDouble>()(output, count, start, step);
  } else {
    platform::VectorSet(start, output, count);
  }
}

template <typename Curve, typename L>
void RampThroughMap(void (*map)(const Curve*, L*, const L*, int), const Curve* curve, L* output, double start,
                    double step, int count) {
  if (count <= 0) return;
  FillPositions(output, count, start, step);
  map(curve, output, output, count);
}

}  // namespace
}  // namespace curve_ramps
