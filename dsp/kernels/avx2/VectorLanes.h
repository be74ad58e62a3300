#pragma once

// The element-wise passes and ramps of the AVX2 vector kernels, which the AVX-512 build also runs
// for the 8-lane rest of its blocks. Only sources of those two builds include this file: everything
// here has internal linkage, so no baseline code can be linked to it.

#include <immintrin.h>

#include "dsp/kernels/avx2/Avx2Lanes.h"

namespace avx2 {

namespace {

// output[i] = map(input[i]...) for every i; output may be any of the inputs.
template <typename Map, typename... Inputs>
inline void MapFloats(float* output, int count, Map map, const Inputs*... inputs) {
  int i = 0;
  for (; i + 32 <= count; i += 32) {
    const __m256 a = map(_mm256_loadu_ps(inputs + i)...);
    const __m256 b = map(_mm256_loadu_ps(inputs + i + 8)...);
    const __m256 c = map(_mm256_loadu_ps(inputs + i + 16)...);
    const __m256 d = map(_mm256_loadu_ps(inputs + i + 24)...);
    _mm256_storeu_ps(output + i, a);
    _mm256_storeu_ps(output + i + 8, b);
    _mm256_storeu_ps(output + i + 16, c);
    _mm256_storeu_ps(output + i + 24, d);
  }
  for (; i < count; i += 8) {
    const __m256i lanes = FirstLanes(count - i);
    _mm256_maskstore_ps(output + i, lanes, map(_mm256_maskload_ps(inputs + i, lanes)...));
  }
}

// min first and max second, in this operand order, is what turns NaN into upper (or lower when
// upper < lower): the minimum returns its second operand when either is NaN.
inline __m256 Clamp(__m256 x, __m256 lower, __m256 upper) { return _mm256_max_ps(_mm256_min_ps(x, upper), lower); }

// Every lane v, in a vector like the first operand.
inline __m256 Broadcast(__m256, float v) { return _mm256_set1_ps(v); }
// Flips the sign bit.
inline __m256 FlipSign(__m256 x) { return _mm256_xor_ps(x, _mm256_set1_ps(-0.0f)); }

// Eight positions of a ramp from start + k·step (k = 0 … 7) on, in double, rounded to float.
struct RampLanes {
  __m256d low, high;
  __m256d advance;
  RampLanes(double start, double step)
      : low(_mm256_fmadd_pd(_mm256_set1_pd(step), _mm256_setr_pd(0.0, 1.0, 2.0, 3.0), _mm256_set1_pd(start))),
        high(_mm256_fmadd_pd(_mm256_set1_pd(step), _mm256_setr_pd(4.0, 5.0, 6.0, 7.0), _mm256_set1_pd(start))),
        advance(_mm256_set1_pd(8.0 * step)) {}
  __m256 Next() {
    const __m256 values = _mm256_set_m128(_mm256_cvtpd_ps(high), _mm256_cvtpd_ps(low));
    low = _mm256_add_pd(low, advance);
    high = _mm256_add_pd(high, advance);
    return values;
  }
};

// A ramp over passes of 32 samples, group(i, positions) for each eight, then single(i, position)
// from start + i·step on. Returns the position after the last sample.
template <typename Group, typename Single>
inline double Ramp(int count, double start, double step, Group group, Single single) {
  if (count <= 0) return start;
  int i = 0;
  if (count >= 32) {
    RampLanes lanes(start, step);
    for (; i + 32 <= count; i += 32) {
      for (int k = 0; k < 32; k += 8) group(i + k, lanes.Next());
    }
  }
  double position = __builtin_fma(step, static_cast<double>(i), start);
  for (; i < count; ++i, position += step) single(i, static_cast<float>(position));
  return position;
}

}  // namespace

}  // namespace avx2
