#pragma once

#include <emmintrin.h>

#include "dsp/kernels/Exp2Log2Series.h"

// Natural exponential and logarithm on vectors, for the per-sample gain arithmetic of the dynamic
// bands: the exponential of two doubles (coefficients of low sections are too sensitive to their
// gain factor for a float one), the logarithm of four floats for the detector's level. Both stay
// within a few roundings of the exact functions. The base-2 forms on four floats serve the level
// detector's logarithmic envelope, within about two float steps of the exact functions.
namespace sse2 {
namespace {

inline __m128d ExpLanes(__m128d x) {
  // The operand order of min and max lets a NaN through.
  using namespace exp2_log2;
  x = _mm_max_pd(_mm_set1_pd(kExpLowest), _mm_min_pd(_mm_set1_pd(kExpHighest), x));
  const __m128i n = _mm_cvtpd_epi32(_mm_mul_pd(x, _mm_set1_pd(kLog2E)));
  const __m128d nf = _mm_cvtepi32_pd(n);
  __m128d f = _mm_sub_pd(x, _mm_mul_pd(nf, _mm_set1_pd(kLn2High)));
  f = _mm_sub_pd(f, _mm_mul_pd(nf, _mm_set1_pd(kLn2Low)));
  __m128d p = _mm_set1_pd(kExpSeries[0]);
  for (int k = 1; k < 13; ++k) p = _mm_add_pd(_mm_mul_pd(p, f), _mm_set1_pd(kExpSeries[k]));
  const __m128i biased = _mm_unpacklo_epi32(_mm_add_epi32(n, _mm_set1_epi32(1023)), _mm_setzero_si128());
  return _mm_mul_pd(p, _mm_castsi128_pd(_mm_slli_epi64(biased, 52)));
}

// x = 2^e · m with m in [√½, √2), subnormal x scaled up first; returns u = (m − 1)/(m + 1), |u| ≤
// 0.172, for log(m) = 2·atanh(u). What x is beyond the finite positive values is left to LogSpecials.
inline __m128 SplitForLogarithm(__m128 x, __m128i& e) {
  const __m128 smallest = _mm_set1_ps(1.17549435e-38f);
  const __m128 subnormal = _mm_and_ps(_mm_cmplt_ps(x, smallest), _mm_cmpgt_ps(x, _mm_setzero_ps()));
  const __m128 v = _mm_or_ps(_mm_and_ps(subnormal, _mm_mul_ps(x, _mm_set1_ps(16777216.0f))), _mm_andnot_ps(subnormal, x));
  const __m128i bits = _mm_castps_si128(v);
  e = _mm_sub_epi32(_mm_srli_epi32(bits, 23), _mm_set1_epi32(127));
  e = _mm_sub_epi32(e, _mm_and_si128(_mm_castps_si128(subnormal), _mm_set1_epi32(24)));
  __m128 m = _mm_castsi128_ps(_mm_or_si128(_mm_and_si128(bits, _mm_set1_epi32(0x007fffff)), _mm_set1_epi32(0x3f800000)));
  const __m128 above = _mm_cmpge_ps(m, _mm_set1_ps(1.41421356f));
  m = _mm_or_ps(_mm_and_ps(above, _mm_mul_ps(m, _mm_set1_ps(0.5f))), _mm_andnot_ps(above, m));
  e = _mm_sub_epi32(e, _mm_castps_si128(above));  // the mask is −1 where set
  return _mm_div_ps(_mm_sub_ps(m, _mm_set1_ps(1.0f)), _mm_add_ps(m, _mm_set1_ps(1.0f)));
}

// A logarithm r of x, with log(+inf) = +inf, log(±0) = −inf, and NaN below 0 and for NaN.
inline __m128 LogSpecials(__m128 x, __m128 r) {
  const __m128 infinity = _mm_set1_ps(__builtin_inff());
  const __m128 isInfinite = _mm_cmpeq_ps(x, infinity);
  r = _mm_or_ps(_mm_and_ps(isInfinite, infinity), _mm_andnot_ps(isInfinite, r));
  const __m128 isZero = _mm_cmpeq_ps(x, _mm_setzero_ps());
  r = _mm_or_ps(_mm_and_ps(isZero, _mm_set1_ps(-__builtin_inff())), _mm_andnot_ps(isZero, r));
  const __m128 invalid = _mm_cmpnge_ps(x, _mm_setzero_ps());
  return _mm_or_ps(invalid, r);  // all bits set: a NaN
}

inline __m128 LogLanes(__m128 x) {
  // log(x) = e·ln 2 + log(m).
  __m128i e;
  const __m128 u = SplitForLogarithm(x, e);
  const __m128 u2 = _mm_mul_ps(u, u);
  // Series to u^11: the first left out is below 2e-10.
  __m128 p = _mm_set1_ps(2.0f / 11.0f);
  p = _mm_add_ps(_mm_mul_ps(p, u2), _mm_set1_ps(2.0f / 9.0f));
  p = _mm_add_ps(_mm_mul_ps(p, u2), _mm_set1_ps(2.0f / 7.0f));
  p = _mm_add_ps(_mm_mul_ps(p, u2), _mm_set1_ps(2.0f / 5.0f));
  p = _mm_add_ps(_mm_mul_ps(p, u2), _mm_set1_ps(2.0f / 3.0f));
  const __m128 logM = _mm_add_ps(_mm_mul_ps(_mm_mul_ps(p, u2), u), _mm_add_ps(u, u));
  const __m128 ef = _mm_cvtepi32_ps(e);
  const __m128 r = _mm_add_ps(_mm_mul_ps(ef, _mm_set1_ps(0.693359375f)),
                              _mm_add_ps(logM, _mm_mul_ps(ef, _mm_set1_ps(-2.12194440e-4f))));
  return LogSpecials(x, r);
}

inline __m128 Log2Lanes(__m128 x) {
  __m128i e;
  const __m128 u = SplitForLogarithm(x, e);
  const __m128 u2 = _mm_mul_ps(u, u);
  __m128 p = _mm_set1_ps(exp2_log2::kLog2Series[0]);
  for (int k = 1; k < 6; ++k) p = _mm_add_ps(_mm_mul_ps(p, u2), _mm_set1_ps(exp2_log2::kLog2Series[k]));
  // e + log2(m) rounds once; near 1, where e is 0, the result keeps every bit of log2(m).
  return LogSpecials(x, _mm_add_ps(_mm_cvtepi32_ps(e), _mm_mul_ps(p, u)));
}

inline __m128 Exp2Lanes(__m128 x) {
  // 2^x = 2^n · 2^f, n the nearest integer, |f| ≤ ½. 2^n is applied in two halves, so results
  // below the smallest normal float come out as subnormals rounded once. The operand order of max
  // and min lets a NaN through, which the series keeps.
  x = _mm_min_ps(_mm_set1_ps(exp2_log2::kExp2Highest), _mm_max_ps(_mm_set1_ps(exp2_log2::kExp2Lowest), x));
  const __m128i n = _mm_cvtps_epi32(x);
  const __m128 f = _mm_sub_ps(x, _mm_cvtepi32_ps(n));
  __m128 p = _mm_set1_ps(exp2_log2::kExp2Series[0]);
  for (int k = 1; k < 8; ++k) p = _mm_add_ps(_mm_mul_ps(p, f), _mm_set1_ps(exp2_log2::kExp2Series[k]));
  const __m128i half = _mm_srai_epi32(n, 1);
  const __m128i bias = _mm_set1_epi32(127);
  const __m128 first = _mm_castsi128_ps(_mm_slli_epi32(_mm_add_epi32(half, bias), 23));
  const __m128 second = _mm_castsi128_ps(_mm_slli_epi32(_mm_add_epi32(_mm_sub_epi32(n, half), bias), 23));
  return _mm_mul_ps(_mm_mul_ps(p, first), second);
}

}  // namespace
}  // namespace sse2
