#include "dsp/primitives/ResampleArrayLinear.h"

#include <cmath>

namespace {

// The value at position i × (n − 1) / (m − 1) of the old samples. Worked in double: the step
// between two finite floats of opposite sign can overflow a float.
inline float InterpolatedAt(const float* samples, int i, int n, int m) {
  const double position = static_cast<double>(i) * (n - 1) / (m - 1);
  const int k = static_cast<int>(position);
  const double t = position - k;
  const double from = samples[k];
  return static_cast<float>(from + (samples[k + 1] - from) * t);
}

}  // namespace

void ResampleArrayLinear(float* samples, int oldLength, int newLength) {
  if (newLength < 2 || oldLength == newLength || oldLength < 1) return;
  if (oldLength == 1) {
    for (int i = 1; i < newLength; ++i) samples[i] = samples[0];
    return;
  }
  // Each new sample reads old samples at or beyond its own index when shrinking and at or before
  // it when growing; the order of the loops writes only where nothing is left to read.
  if (oldLength > newLength) {
    for (int i = 1; i < newLength - 1; ++i) samples[i] = InterpolatedAt(samples, i, oldLength, newLength);
    samples[newLength - 1] = samples[oldLength - 1];
  } else {
    samples[newLength - 1] = samples[oldLength - 1];
    for (int i = newLength - 2; i >= 1; --i) samples[i] = InterpolatedAt(samples, i, oldLength, newLength);
  }
}
