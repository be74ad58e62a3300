#pragma once

// The AVX2 saturation lanes: the curves of every kind, the fold and the four forms on eight
// magnitudes, and the output stage. Only vector builds include this file (the AVX-512 one for its
// eight- and four-sample groups); everything here has internal linkage.

#include <immintrin.h>

#include <cmath>

#include "dsp/kernels/avx2/Avx2Lanes.h"
#include "dsp/kernels/avx2/TanhAtanLanes.h"
#include "dsp/saturation/YSaturator.h"

namespace avx2 {
namespace {

// Within this magnitude the sine comes from its series to u^13 in float, the products fused with
// their sums.
constexpr float SineSeriesReach = 1.6f;
constexpr float SineSeriesTerms[5] = {-2.5052108e-08f, 2.7557319e-06f, -0.0001984127f, 0.008333334f, -0.16666667f};
constexpr float SineSeriesHighest = 1.6059044e-10f;

inline __m256 SineSeriesLanes(__m256 u) {
  const __m256 u2 = _mm256_mul_ps(u, u);
  __m256 p = _mm256_set1_ps(SineSeriesHighest);
  for (const float term : SineSeriesTerms) p = _mm256_fmadd_ps(p, u2, _mm256_set1_ps(term));
  return _mm256_mul_ps(u, _mm256_fmadd_ps(u2, p, _mm256_set1_ps(1.0f)));
}

// One lane of the series, operation for operation; beyond its reach the library's sine.
inline float SineOne(float u) {
  if (!(std::fabs(u) <= SineSeriesReach)) return std::sin(u);
  const float u2 = u * u;
  float p = SineSeriesHighest;
  for (const float term : SineSeriesTerms) p = __builtin_fmaf(p, u2, term);
  return u * __builtin_fmaf(u2, p, 1.0f);
}

inline __m256 SineLanes(__m256 u) {
  if (_mm256_movemask_ps(_mm256_cmp_ps(Abs(u), _mm256_set1_ps(SineSeriesReach), _CMP_GT_OQ)) != 0) {
    alignas(32) float lanes[8];
    _mm256_store_ps(lanes, u);
    for (float& lane : lanes) lane = SineOne(lane);
    return _mm256_load_ps(lanes);
  }
  return SineSeriesLanes(u);
}

enum Curve { Sine, Cubic, Quadratic, Rational, Tanh, RationalTanh, Atan };

// The triangle fold of the lanes above 1, limited at 2^24 (from where every float is an even
// integer, which folds to 0) before the integer part is taken; a NaN lane stays NaN.
inline __m256 FoldAboveOne(__m256 a) {
  const __m256 limited = _mm256_min_ps(a, _mm256_set1_ps(16777216.0f));
  const __m256i n = _mm256_cvttps_epi32(limited);
  const __m256 f = _mm256_sub_ps(limited, _mm256_cvtepi32_ps(n));
  const __m256 odd = _mm256_castsi256_ps(_mm256_slli_epi32(n, 31));
  const __m256 folded = _mm256_blendv_ps(f, _mm256_sub_ps(_mm256_set1_ps(1.0f), f), odd);
  return Select(_mm256_cmp_ps(a, _mm256_set1_ps(1.0f), _CMP_GT_OQ), folded, a);
}

enum Variant { Clip, Fold, Knee, KneeFold };

// The lanes and the sign step of the shared curves and forms (SaturationShapes.h).
using SaturatorLanes = FloatLanes;
inline __m256 NegatedWhereNegative(__m256 x, __m256 m) {
  const __m256 negative = _mm256_cmp_ps(x, _mm256_setzero_ps(), _CMP_LT_OQ);
  return _mm256_xor_ps(m, _mm256_and_ps(negative, _mm256_set1_ps(-0.0f)));
}

#include "dsp/kernels/SaturationShapes.h"

}  // namespace
}  // namespace avx2
