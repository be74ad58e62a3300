/*
 * Both functions run the same stretch kernel and differ only in its last two flags, which request
 * the floor at zero and the sum.
 */
#include "dsp/primitives/ResampleArrayLinear.h"

#include "dsp/kernels/SimdKernelTable.h"

void ResampleArrayLinear(float* samples, int oldLength, int newLength) {
  SimdKernelTable::Get<KernelSlot::LinearStretchFloat>()(samples, oldLength, newLength, false, false);
}

double ResampleArrayLinearAndSum(float* samples, int oldLength, int newLength, bool floorAtZero) {
  return SimdKernelTable::Get<KernelSlot::LinearStretchFloat>()(samples, oldLength, newLength, floorAtZero, true);
}
