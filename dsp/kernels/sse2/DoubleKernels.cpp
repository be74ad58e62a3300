// SSE2 bodies of the double-precision vector utilities and linear curves.

#include "dsp/kernels/SimdKernelTable.h"
#include "dsp/kernels/sse2/Sse2Kernels.h"
#include "dsp/kernels/sse2/Sse2Lanes.h"

namespace sse2 {

double RampFillDouble(double* output, int count, double start, double step) {
  return RampCurve(output, count, start, step, [](__m128d x) { return x; });
}

#include "dsp/kernels/DoubleMapKernels.h"

void NormalizeVectors2D(double* output, const double* input, int count) {
  // One (x, y) pair per vector; the length is never taken below 1e-5, so (0, 0) stays (0, 0).
  const __m128d smallest = _mm_set1_pd(1e-10);
  for (int i = 0; i < count; ++i) {
    const __m128d v = _mm_loadu_pd(input + 2 * i);
    const __m128d squares = _mm_mul_pd(v, v);
    const __m128d sum = _mm_add_pd(squares, _mm_shuffle_pd(squares, squares, 1));
    _mm_storeu_pd(output + 2 * i, _mm_div_pd(v, _mm_sqrt_pd(_mm_max_pd(sum, smallest))));
  }
}

void RotateVectors2D(double* output, const double* input, int count) {
  // (x, y) becomes (−y, x); the negation only flips the sign bit.
  const __m128d firstSign = _mm_set_pd(0.0, -0.0);
  for (int i = 0; i < count; ++i) {
    const __m128d v = _mm_loadu_pd(input + 2 * i);
    _mm_storeu_pd(output + 2 * i, _mm_xor_pd(_mm_shuffle_pd(v, v, 1), firstSign));
  }
}

void LinearRampDouble(const LinearCurve* curve, double* output, double start, double step, int count) {
  if (count <= 0) return;
  RampFillDouble(output, count, start * curve->slope + curve->offset, step * curve->slope);
}

void LinearMapDouble(const LinearCurve* curve, double* output, const double* input, int count) {
  SimdKernelTable::Get<KernelSlot::ScaleOffsetDouble>()(output, input, count, curve->slope, curve->offset);
}

}  // namespace sse2
