#pragma once

// The ramps of the AVX2 bodies: the position of element i is start + i·step from one fused step,
// so each is rounded once, wherever the element falls; the last few are stored masked. Only AVX2
// sources include this file: everything here has internal linkage.

#include <immintrin.h>

#include "dsp/kernels/avx2/Avx2Lanes.h"

namespace avx2 {
namespace {

// The positions start + i·step of the next four elements from the index vector, which moves on.
inline __m256d NextPositions(__m256d& index, __m256d start, __m256d step) {
  const __m256d positions = _mm256_fmadd_pd(index, step, start);
  index = _mm256_add_pd(index, _mm256_set1_pd(4.0));
  return positions;
}

// A ramp of float output: eight positions a step, in double, to evaluate (which takes and gives
// eight floats, or with InDouble four doubles at a time).
template <bool EvaluateInDouble, typename Map>
inline void RampCurve(float* output, int count, double start, double step, Map evaluate) {
  const __m256d s = _mm256_set1_pd(start), d = _mm256_set1_pd(step);
  __m256d index = _mm256_setr_pd(0.0, 1.0, 2.0, 3.0);
  for (int i = 0; i < count; i += 8) {
    const __m256d low = NextPositions(index, s, d);
    const __m256d high = NextPositions(index, s, d);
    __m256 values;
    if constexpr (EvaluateInDouble) {
      values = FloatsFromDoubles(evaluate(low), evaluate(high));
    } else {
      values = evaluate(FloatsFromDoubles(low, high));
    }
    if (i + 8 <= count) {
      _mm256_storeu_ps(output + i, values);
    } else {
      _mm256_maskstore_ps(output + i, FirstLanes(count - i), values);
    }
  }
}

// A ramp of double output, always evaluated in double.
template <bool EvaluateInDouble = true, typename Map>
inline void RampCurve(double* output, int count, double start, double step, Map evaluate) {
  const __m256d s = _mm256_set1_pd(start), d = _mm256_set1_pd(step);
  __m256d index = _mm256_setr_pd(0.0, 1.0, 2.0, 3.0);
  for (int i = 0; i < count; i += 4) {
    const __m256d values = evaluate(NextPositions(index, s, d));
    if (i + 4 <= count) {
      _mm256_storeu_pd(output + i, values);
    } else {
      DoubleLanes::StoreTail(output + i, values, count - i);
    }
  }
}

}  // namespace
}  // namespace avx2
