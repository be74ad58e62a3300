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

// Within this magnitude the sine comes from its series to u^15 in double.
constexpr float SineSeriesReach = 1.6f;
constexpr double SineSeriesTerms[7] = {1.6059043836821613e-10, -2.505210838544172e-08, 2.7557319223985893e-06,
                                       -0.0001984126984126984, 0.008333333333333333, -0.16666666666666666, 1.0};
constexpr double SineSeriesHighest = -7.647163731819816e-13;

inline __m256d SineSeriesLanes(__m256d u) {
  const __m256d u2 = _mm256_mul_pd(u, u);
  __m256d p = _mm256_set1_pd(SineSeriesHighest);
  for (int k = 0; k < 6; ++k) p = _mm256_fmadd_pd(p, u2, _mm256_set1_pd(SineSeriesTerms[k]));
  return _mm256_mul_pd(u, _mm256_fmadd_pd(u2, p, _mm256_set1_pd(1.0)));
}

// One lane of the series, operation for operation; beyond its reach the library's sine.
inline float SineOne(float u) {
  if (!(std::fabs(u) <= SineSeriesReach)) return std::sin(u);
  const double v = u;
  const double u2 = v * v;
  double p = SineSeriesHighest;
  for (int k = 0; k < 6; ++k) p = __builtin_fma(p, u2, SineSeriesTerms[k]);
  return static_cast<float>(v * __builtin_fma(u2, p, 1.0));
}

inline __m256 SineLanes(__m256 u) {
  if (_mm256_movemask_ps(_mm256_cmp_ps(Abs(u), _mm256_set1_ps(SineSeriesReach), _CMP_GT_OQ)) != 0) {
    alignas(32) float lanes[8];
    _mm256_store_ps(lanes, u);
    for (float& lane : lanes) lane = SineOne(lane);
    return _mm256_load_ps(lanes);
  }
  return FloatsFromDoubles(SineSeriesLanes(LowDoubles(u)), SineSeriesLanes(HighDoubles(u)));
}

enum Curve { Sine, Cubic, Quadratic, Rational, Tanh, RationalTanh, Atan };

// The curve at the magnitudes t, times the output scale.
template <Curve C>
inline __m256 ShapeLanes(__m256 t, __m256 drive, __m256 scale) {
  const __m256 u = _mm256_mul_ps(t, drive);
  __m256 c;
  if constexpr (C == Rational) {
    // t / (1 + u²) has no output scale.
    return EstimatedQuotient(t, _mm256_fmadd_ps(u, u, _mm256_set1_ps(1.0f)));
  } else if constexpr (C == Tanh) {
    c = TanhLanes(u);
  } else if constexpr (C == Atan) {
    c = AtanLanes(u);
  } else if constexpr (C == RationalTanh) {
    const __m256 square = _mm256_mul_ps(u, u);
    const __m256 n = _mm256_mul_ps(u, _mm256_add_ps(square, _mm256_set1_ps(27.0f)));
    c = EstimatedQuotient(n, _mm256_fmadd_ps(_mm256_set1_ps(9.0f), square, _mm256_set1_ps(27.0f)));
  } else if constexpr (C == Sine) {
    c = SineLanes(u);
  } else if constexpr (C == Cubic) {
    const __m256 square = _mm256_mul_ps(_mm256_mul_ps(_mm256_set1_ps(0.15f), u), u);
    c = _mm256_sub_ps(_mm256_sub_ps(u, square), _mm256_mul_ps(square, u));
  } else {
    const __m256 v = _mm256_sub_ps(u, _mm256_set1_ps(1.0f));
    c = _mm256_sub_ps(_mm256_set1_ps(1.0f), _mm256_mul_ps(v, v));
  }
  return _mm256_mul_ps(c, scale);
}

// The triangle fold of the lanes above 1, limited at 2^24 (from where every float is an even
// integer, which folds to 0) before the integer part is taken; a NaN lane stays NaN.
inline __m256 FoldLanes(__m256 a) {
  const __m256 limited = _mm256_min_ps(a, _mm256_set1_ps(16777216.0f));
  const __m256i n = _mm256_cvttps_epi32(limited);
  const __m256 f = _mm256_sub_ps(limited, _mm256_cvtepi32_ps(n));
  const __m256 odd = _mm256_castsi256_ps(_mm256_slli_epi32(n, 31));
  const __m256 folded = _mm256_blendv_ps(f, _mm256_sub_ps(_mm256_set1_ps(1.0f), f), odd);
  return Select(_mm256_cmp_ps(a, _mm256_set1_ps(1.0f), _CMP_GT_OQ), folded, a);
}

struct Fields {
  explicit Fields(const YSaturator& s)
      : gain(_mm256_set1_ps(s.gain)),
        top(_mm256_set1_ps(s.top)),
        drive(_mm256_set1_ps(s.driveFactor)),
        scale(_mm256_set1_ps(s.scale)),
        amount(_mm256_set1_ps(s.amount)),
        foldScale(_mm256_set1_ps(s.limitedDrive)),
        headroom(_mm256_set1_ps(1.0f - s.amount)),
        mix(_mm256_set1_ps(s.mix)),
        keep(_mm256_set1_ps(1.0f - s.mix)),
        weight(_mm256_set1_ps(s.evenFactor)) {}
  __m256 gain, top, drive, scale, amount, foldScale, headroom, mix, keep, weight;
};

enum Variant { Clip, Fold, Knee, KneeFold };

template <Curve C, Variant V>
inline __m256 MagnitudeLanes(const Fields& k, __m256 a) {
  const __m256 one = _mm256_set1_ps(1.0f);
  if constexpr (V == Clip) {
    // A lane from 1 on takes the top value, so its curve is taken at 1 (a NaN lane stays NaN).
    const __m256 curve = _mm256_mul_ps(ShapeLanes<C>(_mm256_min_ps(one, a), k.drive, k.scale), k.gain);
    return Select(_mm256_cmp_ps(a, one, _CMP_GE_OQ), k.top, curve);
  } else if constexpr (V == Fold) {
    return _mm256_mul_ps(ShapeLanes<C>(FoldLanes(a), k.drive, k.scale), k.gain);
  } else {
    const __m256 linear = _mm256_mul_ps(a, k.gain);
    __m256 r = _mm256_sub_ps(a, k.amount);
    if constexpr (V == KneeFold) {
      const __m256 folded = _mm256_mul_ps(FoldLanes(_mm256_mul_ps(r, k.foldScale)), k.headroom);
      r = Select(_mm256_cmp_ps(a, one, _CMP_GT_OQ), folded, r);
    } else {
      // A lane from 1 on takes the top value: its curve is taken within the knee's reach.
      r = _mm256_min_ps(r, k.headroom);
    }
    // A lane below the amount never reaches the curve with a negative r.
    const __m256 below = _mm256_cmp_ps(a, k.amount, _CMP_NGE_UQ);
    r = _mm256_andnot_ps(below, r);
    __m256 curve = _mm256_mul_ps(_mm256_add_ps(ShapeLanes<C>(r, k.drive, k.scale), k.amount), k.gain);
    if constexpr (V == Knee) curve = Select(_mm256_cmp_ps(a, one, _CMP_GE_OQ), k.top, curve);
    return Select(below, linear, curve);
  }
}

// The output stage on eight samples x: the shaped value takes the sign of x and is blended with
// it, plus the even-harmonic term.
template <Curve C, Variant V, bool EvenTerm>
inline __m256 SaturatedLanes(const Fields& k, __m256 x) {
  const __m256 m = MagnitudeLanes<C, V>(k, Abs(x));
  const __m256 negative = _mm256_cmp_ps(x, _mm256_setzero_ps(), _CMP_LT_OQ);
  const __m256 y = _mm256_xor_ps(m, _mm256_and_ps(negative, _mm256_set1_ps(-0.0f)));
  __m256 shaped = y;
  if constexpr (EvenTerm) {
    const __m256 e = _mm256_min_ps(Abs(y), Abs(_mm256_sub_ps(y, x)));
    shaped = _mm256_add_ps(y, _mm256_mul_ps(k.weight, _mm256_mul_ps(e, e)));
  }
  return _mm256_add_ps(_mm256_mul_ps(x, k.keep), _mm256_mul_ps(shaped, k.mix));
}

}  // namespace
}  // namespace avx2
