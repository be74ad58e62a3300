// SSE2 bodies of the double-precision vector utilities and linear curves.

#include "dsp/kernels/SimdKernelTable.h"
#include "dsp/kernels/sse2/Sse2Kernels.h"
#include "dsp/kernels/sse2/Sse2Lanes.h"

namespace sse2 {

double RampFillDouble(double* output, int count, double start, double step) {
  return RampCurve(output, count, start, step, [](__m128d x) { return x; });
}

void ClampDouble(double* output, const double* input, int count, double lower, double upper) {
  const __m128d low = _mm_set1_pd(lower);
  const __m128d high = _mm_set1_pd(upper);
  MapLanes(output, input, count, [&](__m128d x) { return _mm_max_pd(_mm_min_pd(x, high), low); });
}

void OffsetScaleDouble(double* output, const double* input, int count, double offset, double scale) {
  const __m128d o = _mm_set1_pd(offset);
  const __m128d s = _mm_set1_pd(scale);
  MapLanes(output, input, count, [&](__m128d x) { return _mm_mul_pd(_mm_add_pd(x, o), s); });
}

void ScaleOffsetDouble(double* output, const double* input, int count, double scale, double offset) {
  const __m128d s = _mm_set1_pd(scale);
  const __m128d o = _mm_set1_pd(offset);
  MapLanes(output, input, count, [&](__m128d x) { return _mm_add_pd(_mm_mul_pd(x, s), o); });
}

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

void CubeDouble(double* output, const double* input, int count) {
  MapLanes(output, input, count, [](__m128d x) { return _mm_mul_pd(_mm_mul_pd(x, x), x); });
}

void FourthPowerDouble(double* output, const double* input, int count) {
  MapLanes(output, input, count, [](__m128d x) {
    const __m128d square = _mm_mul_pd(x, x);
    return _mm_mul_pd(square, square);
  });
}

void LinearRampDouble(const LinearCurve* curve, double* output, double start, double step, int count) {
  if (count <= 0) return;
  RampFillDouble(output, count, start * curve->slope + curve->offset, step * curve->slope);
}

void LinearMapDouble(const LinearCurve* curve, double* output, const double* input, int count) {
  SimdKernelTable::Get<KernelSlot::ScaleOffsetDouble>()(output, input, count, curve->slope, curve->offset);
}

}  // namespace sse2
