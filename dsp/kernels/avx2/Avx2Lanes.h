#pragma once

// Lane helpers shared by the AVX2 bodies. Only AVX2 sources include this file: everything here has
// internal linkage, so no baseline code can be linked to it.

#include <immintrin.h>

#include "dsp/kernels/LaneOperations.h"

namespace avx2 {
namespace {

// The lanes below count (at most 8) enabled.
inline __m256i FirstLanes(int count) {
  const __m256i index = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  return _mm256_cmpgt_epi32(_mm256_set1_epi32(count), index);
}

// a where mask is set, b elsewhere.
inline __m256 Select(__m256 mask, __m256 a, __m256 b) { return _mm256_blendv_ps(b, a, mask); }
inline __m256d Select(__m256d mask, __m256d a, __m256d b) { return _mm256_blendv_pd(b, a, mask); }
inline __m256 Abs(__m256 v) { return _mm256_andnot_ps(_mm256_set1_ps(-0.0f), v); }
inline __m256d Abs(__m256d v) { return _mm256_andnot_pd(_mm256_set1_pd(-0.0), v); }

// Add, Sub, Mul, AtLeastZero, SetLanes, MulAdd and MulSub on eight floats or four doubles, for the
// bodies written once for every build.
KELVORY_FREE_LANE_ARITHMETIC(_mm256, __m256, __m256d)
KELVORY_FREE_LANE_FUSED(_mm256, __m256, __m256d)

// A lane that is not finite reads as 0.
inline __m256d FiniteOrZero(__m256d x) {
  return _mm256_and_pd(x, _mm256_cmp_pd(Abs(x), _mm256_set1_pd(1.7976931348623157e308), _CMP_LE_OQ));
}

// The float lanes widened to doubles, and back.
inline __m256d LowDoubles(__m256 x) { return _mm256_cvtps_pd(_mm256_castps256_ps128(x)); }
inline __m256d HighDoubles(__m256 x) { return _mm256_cvtps_pd(_mm256_extractf128_ps(x, 1)); }
inline __m256 FloatsFromDoubles(__m256d low, __m256d high) {
  return _mm256_set_m128(_mm256_cvtpd_ps(high), _mm256_cvtpd_ps(low));
}

// Four doubles per step, for the bodies shared with the SSE2 build; the last 1 to 3 through masked
// loads and stores.
struct DoubleLanes {
  using V = __m256d;
  using Mask = __m256d;
  KELVORY_FUSED_LANES(_mm256, pd, double, _mm256_cmp_pd)
  static Mask MaskOf(bool on) { return _mm256_castsi256_pd(_mm256_set1_epi64x(on ? -1 : 0)); }
  static V And(V a, V b) { return _mm256_and_pd(a, b); }
  static V AndNot(V a, V b) { return _mm256_andnot_pd(a, b); }
  static V Or(V a, V b) { return _mm256_or_pd(a, b); }
  static V Abs(V a) { return avx2::Abs(a); }
  static bool All(Mask m) { return _mm256_movemask_pd(m) == 0xf; }
  KELVORY_HALF_INT_LANES(_mm256)
  // 2^n of integers within the exponents of normal doubles.
  static V PowerOfTwo(__m128i n) {
    const __m256i biased = _mm256_cvtepi32_epi64(_mm_add_epi32(n, _mm_set1_epi32(1023)));
    return _mm256_castsi256_pd(_mm256_slli_epi64(biased, 52));
  }
  static __m256i TailLanes(int n) { return _mm256_cvtepi32_epi64(_mm256_castsi256_si128(FirstLanes(n))); }
  static V LoadTail(const double* at, int n) { return _mm256_maskload_pd(at, TailLanes(n)); }
  static void StoreTail(double* at, V v, int n) { _mm256_maskstore_pd(at, TailLanes(n), v); }
};

// Eight floats per step, the last 1 to 7 through masked loads and stores, and their operations for
// the bodies shared with the AVX-512 build; a mask is a vector of all-ones lanes.
struct FloatLanes {
  using Mask = __m256;
  KELVORY_FUSED_FLOAT_LANES(_mm256, 256, _mm256_cmp_ps)
  static V LoadTail(const float* at, int n) { return _mm256_maskload_ps(at, FirstLanes(n)); }
  static void StoreTail(float* at, V v, int n) { _mm256_maskstore_ps(at, FirstLanes(n), v); }
  // The 12-bit estimate.
  static V Reciprocal(V q) { return _mm256_rcp_ps(q); }
  static V Abs(V x) { return avx2::Abs(x); }
  static V WithSignOf(V x, V m) { return _mm256_or_ps(m, _mm256_and_ps(x, _mm256_set1_ps(-0.0f))); }
  static V Nearest(V v) { return _mm256_round_ps(v, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC); }
  static V Or(V a, V b) { return _mm256_or_ps(a, b); }
  static Mask Either(Mask a, Mask b) { return _mm256_or_ps(a, b); }
  static Mask Both(Mask a, Mask b) { return _mm256_and_ps(a, b); }
  static V Select(Mask m, V a, V b) { return avx2::Select(m, a, b); }
  static bool Any(Mask m) { return _mm256_movemask_ps(m) != 0; }
  static bool All(Mask m) { return _mm256_movemask_ps(m) == 0xff; }
  static V Where(Mask m, V v) { return _mm256_and_ps(m, v); }
  static V WhereNot(Mask m, V v) { return _mm256_andnot_ps(m, v); }
};

// output[i] = map(input[i]) over groups of Lanes::Width, two groups a step, the last few through
// masked loads and stores, so every element takes the same operations wherever it falls. Each
// group is loaded before it is stored, so output may be input.
template <typename Lanes, typename T, typename Map>
inline void MapGroups(T* output, const T* input, int count, Map map) {
  constexpr int w = Lanes::Width;
  int i = 0;
  for (; i + 2 * w <= count; i += 2 * w) {
    const auto a = map(Lanes::Load(input + i));
    const auto b = map(Lanes::Load(input + i + w));
    Lanes::Store(output + i, a);
    Lanes::Store(output + i + w, b);
  }
  for (; i < count; i += w) {
    const int n = count - i;
    if (n >= w) {
      Lanes::Store(output + i, map(Lanes::Load(input + i)));
    } else {
      Lanes::StoreTail(output + i, map(Lanes::LoadTail(input + i, n)), n);
    }
  }
}

KELVORY_MAP_LANES(MapGroups, FloatLanes, DoubleLanes)

}  // namespace
}  // namespace avx2
