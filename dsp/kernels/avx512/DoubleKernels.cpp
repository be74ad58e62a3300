// AVX-512 bodies of the double-precision vector kernels and the linear ramp in double: eight
// doubles a step, the last few through masked loads and stores. Products are fused with the sum
// that follows only where the kernel's formula says so; the others round as the SSE2 build does,
// so they give its values bit for bit.

#include "dsp/kernels/avx512/Avx512Intrinsics.h"

#include <cmath>
#include <cstdint>

#include "dsp/kernels/SimdKernelTable.h"
#include "dsp/kernels/avx512/Avx512Kernels.h"
#include "dsp/kernels/avx512/CurveLanes.h"

namespace avx512 {

namespace {

// Lane i takes lane i XOR 1: the two halves of each pair swapped.
inline __m512i PairSwap() { return _mm512_set_epi64(6, 7, 4, 5, 2, 3, 0, 1); }

// The lanes of the map kernels every build shares.
using DoubleLanes = DoubleLanes8;

}  // namespace

double RampFillDouble(double* output, int count, double start, double step) {
  if (count <= 0) return start;
  RampCurve(output, count, start, step, [](__m512d x) { return x; });
  return start + static_cast<double>(count) * step;
}

#include "dsp/kernels/DoubleMapKernels.h"

void NormalizeVectors2D(double* output, const double* input, int count) {
  // Four (x, y) pairs a step; the squared length is never taken below 1e-10, so (0, 0) stays
  // (0, 0). The squares are summed unfused and divided exactly, so every build gives the same
  // unit vectors.
  const __m512d smallest = _mm512_set1_pd(1e-10);
  MapLanes(output, input, 2 * count, [&](__m512d v) {
    const __m512d squares = _mm512_mul_pd(v, v);
    const __m512d sum = _mm512_add_pd(squares, _mm512_permutexvar_pd(PairSwap(), squares));
    return _mm512_div_pd(v, _mm512_sqrt_pd(_mm512_max_pd(sum, smallest)));
  });
}

void RotateVectors2D(double* output, const double* input, int count) {
  // (x, y) becomes (−y, x); the negation only flips the sign bit (no DQ: an integer exclusive or).
  const __m512i firstSign = _mm512_set_epi64(0, INT64_MIN, 0, INT64_MIN, 0, INT64_MIN, 0, INT64_MIN);
  MapLanes(output, input, 2 * count, [&](__m512d v) {
    return _mm512_castsi512_pd(_mm512_xor_si512(_mm512_castpd_si512(_mm512_permutexvar_pd(PairSwap(), v)), firstSign));
  });
}

// The line folded into the ramp: its first value slope·start + offset (fused) and its step
// slope·step, laid down by the table's ramp fill.
void LinearRampDouble(const LinearCurve* curve, double* output, double start, double step, int count) {
  if (count <= 0) return;
  SimdKernelTable::Get<KernelSlot::RampFillDouble>()(output, count, std::fma(curve->slope, start, curve->offset),
                                                     step * curve->slope);
}

}  // namespace avx512
