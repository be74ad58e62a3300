#pragma once

// Lane helpers of the AVX-512 vector kernels. One map serves both widths: its operations below are
// overloaded for 16 and for 8 floats, so a block's 16-lane groups and its rest (the AVX2 build's
// own passes, avx2/VectorLanes.h) run the same formula. Only AVX-512 sources include this file:
// everything here has internal linkage.

#include "dsp/kernels/avx512/Avx512Intrinsics.h"

#include "dsp/kernels/avx2/VectorLanes.h"
#include "dsp/kernels/avx512/Lanes512.h"

namespace avx512 {
namespace {

// The 8-float overloads are the AVX2 build's own.
using avx2::Add;
using avx2::Broadcast;
using avx2::Clamp;
using avx2::FlipSign;
using avx2::Mul;
using avx2::MulAdd;
using avx2::Sub;

inline __m512 Broadcast(__m512, float v) { return _mm512_set1_ps(v); }
// min first and max second, as the AVX2 build: a NaN becomes upper (lower when upper < lower).
inline __m512 Clamp(__m512 x, __m512 lower, __m512 upper) { return _mm512_max_ps(_mm512_min_ps(x, upper), lower); }
// Flips the sign bit: an integer xor, as 512-bit float logic needs AVX-512 DQ.
inline __m512 FlipSign(__m512 x) {
  return _mm512_castsi512_ps(_mm512_xor_si512(_mm512_castps_si512(x), _mm512_set1_epi32(INT32_MIN)));
}

// output[i] = map(inputs[i]...) in passes of 32 and a group of 16, the last 0 to 15 through the
// AVX2 build's passes. Each group is loaded before it is stored, so output may be any input.
template <typename Map, typename... Inputs>
inline void MapFloats(float* output, int count, Map map, const Inputs*... inputs) {
  int i = 0;
  for (; i + 32 <= count; i += 32) {
    const __m512 a = map(_mm512_loadu_ps(inputs + i)...);
    const __m512 b = map(_mm512_loadu_ps(inputs + i + 16)...);
    _mm512_storeu_ps(output + i, a);
    _mm512_storeu_ps(output + i + 16, b);
  }
  if (i + 16 <= count) {
    _mm512_storeu_ps(output + i, map(_mm512_loadu_ps(inputs + i)...));
    i += 16;
  }
  if (i < count) avx2::MapFloats(output + i, count - i, map, (inputs + i)...);
}

// map(lanes, a, b, first, second) over groups of 16 (the last through masked loads and stores)
// sets both outputs from the inputs' lanes, and from the outputs' own when Accumulate is set. Each
// group reads everything before it writes, so either output may be either input.
template <bool Accumulate, typename Map>
inline void MapFloatsToPair(float* first, float* second, const float* a, const float* b, int count, Map map) {
  for (int i = 0; i < count; i += 16) {
    const __mmask16 lanes = FirstLanes16(count - i);
    const __m512 x = _mm512_maskz_loadu_ps(lanes, a + i);
    const __m512 y = _mm512_maskz_loadu_ps(lanes, b + i);
    __m512 one = _mm512_setzero_ps(), two = _mm512_setzero_ps();
    if constexpr (Accumulate) {
      one = _mm512_maskz_loadu_ps(lanes, first + i);
      two = _mm512_maskz_loadu_ps(lanes, second + i);
    }
    map(x, y, one, two);
    _mm512_mask_storeu_ps(first + i, lanes, one);
    _mm512_mask_storeu_ps(second + i, lanes, two);
  }
}

// group(i, lanes, values) with values[k] = float(start + (i + k)·step), each position from one fused
// step, for every 16 elements (the last masked). Returns start + count·step.
template <typename Group>
inline double Ramp(int count, double start, double step, Group group) {
  if (count <= 0) return start;
  const __m512d s = _mm512_set1_pd(start), d = _mm512_set1_pd(step), sixteen = _mm512_set1_pd(16.0);
  __m512d low = _mm512_setr_pd(0.0, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0);
  __m512d high = _mm512_setr_pd(8.0, 9.0, 10.0, 11.0, 12.0, 13.0, 14.0, 15.0);
  for (int i = 0; i < count; i += 16) {
    group(i, FirstLanes16(count - i), FloatsFromDoubles(_mm512_fmadd_pd(low, d, s), _mm512_fmadd_pd(high, d, s)));
    low = _mm512_add_pd(low, sixteen);
    high = _mm512_add_pd(high, sixteen);
  }
  return start + static_cast<double>(count) * step;
}

}  // namespace
}  // namespace avx512
