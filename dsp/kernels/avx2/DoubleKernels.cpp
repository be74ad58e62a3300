// AVX2 bodies of the double-precision vector kernels and the linear curve in double: four doubles
// a step, the last few through masked loads and stores. Products are fused with the sum that
// follows where the kernel's formula says so.

#include <immintrin.h>

#include "dsp/kernels/SimdKernelTable.h"
#include "dsp/kernels/avx2/Avx2Kernels.h"
#include "dsp/kernels/avx2/Avx2Lanes.h"
#include "dsp/kernels/avx2/RampLanes.h"

namespace avx2 {

double RampFillDouble(double* output, int count, double start, double step) {
  if (count <= 0) return start;
  RampCurve(output, count, start, step, [](__m256d x) { return x; });
  return start + static_cast<double>(count) * step;
}

#include "dsp/kernels/DoubleMapKernels.h"

void NormalizeVectors2D(double* output, const double* input, int count) {
  // Two (x, y) pairs a step; the squared length is never taken below 1e-10, so (0, 0) stays (0, 0).
  // The squares are summed unfused, so both builds give the same unit vectors.
  const __m256d smallest = _mm256_set1_pd(1e-10);
  MapLanes(output, input, 2 * count, [&](__m256d v) {
    const __m256d squares = _mm256_mul_pd(v, v);
    const __m256d sum = _mm256_add_pd(squares, _mm256_permute_pd(squares, 0b0101));
    return _mm256_div_pd(v, _mm256_sqrt_pd(_mm256_max_pd(sum, smallest)));
  });
}

void RotateVectors2D(double* output, const double* input, int count) {
  // (x, y) becomes (−y, x); the negation only flips the sign bit.
  const __m256d firstSign = _mm256_setr_pd(-0.0, 0.0, -0.0, 0.0);
  MapLanes(output, input, 2 * count,
           [&](__m256d v) { return _mm256_xor_pd(_mm256_permute_pd(v, 0b0101), firstSign); });
}

void LinearRampDouble(const LinearCurve* curve, double* output, double start, double step, int count) {
  if (count <= 0) return;
  SimdKernelTable::Get<KernelSlot::RampFillDouble>()(output, count, start * curve->slope + curve->offset,
                                                     step * curve->slope);
}

void LinearMapDouble(const LinearCurve* curve, double* output, const double* input, int count) {
  SimdKernelTable::Get<KernelSlot::ScaleOffsetDouble>()(output, input, count, curve->slope, curve->offset);
}

}  // namespace avx2
