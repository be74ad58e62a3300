#pragma once

// The exponential and logarithm lanes of the AVX2 bodies: the SSE2 build's reductions and series
// on four doubles or eight floats, each series step one fused multiply-add. Only AVX2 sources
// include this file: everything here has internal linkage.

#include <immintrin.h>

#include "dsp/kernels/Exp2Log2Series.h"
#include "dsp/kernels/avx2/Avx2Lanes.h"

namespace avx2 {
namespace {

inline __m256d ExpLanes(__m256d x) {
  // The operand order of min and max lets a NaN through.
  using namespace exp2_log2;
  x = _mm256_max_pd(_mm256_set1_pd(kExpLowest), _mm256_min_pd(_mm256_set1_pd(kExpHighest), x));
  const __m128i n = _mm256_cvtpd_epi32(_mm256_mul_pd(x, _mm256_set1_pd(kLog2E)));
  const __m256d nf = _mm256_cvtepi32_pd(n);
  __m256d f = _mm256_fnmadd_pd(nf, _mm256_set1_pd(kLn2High), x);
  f = _mm256_fnmadd_pd(nf, _mm256_set1_pd(kLn2Low), f);
  __m256d p = _mm256_set1_pd(kExpSeries[0]);
  for (int k = 1; k < 13; ++k) p = _mm256_fmadd_pd(p, f, _mm256_set1_pd(kExpSeries[k]));
  const __m256i biased = _mm256_cvtepi32_epi64(_mm_add_epi32(n, _mm_set1_epi32(1023)));
  return _mm256_mul_pd(p, _mm256_castsi256_pd(_mm256_slli_epi64(biased, 52)));
}

// x = 2^e · m with m in [√½, √2), subnormal x scaled up first; returns u = (m − 1)/(m + 1), |u| ≤
// 0.172, for log(m) = 2·atanh(u). What x is beyond the finite positive values is left to LogSpecials.
inline __m256 SplitForLogarithm(__m256 x, __m256i& e) {
  const __m256 subnormal = _mm256_and_ps(_mm256_cmp_ps(x, _mm256_set1_ps(1.17549435e-38f), _CMP_LT_OQ),
                                         _mm256_cmp_ps(x, _mm256_setzero_ps(), _CMP_GT_OQ));
  const __m256 v = Select(subnormal, _mm256_mul_ps(x, _mm256_set1_ps(16777216.0f)), x);
  const __m256i bits = _mm256_castps_si256(v);
  e = _mm256_sub_epi32(_mm256_srli_epi32(bits, 23), _mm256_set1_epi32(127));
  e = _mm256_sub_epi32(e, _mm256_and_si256(_mm256_castps_si256(subnormal), _mm256_set1_epi32(24)));
  __m256 m = _mm256_castsi256_ps(
      _mm256_or_si256(_mm256_and_si256(bits, _mm256_set1_epi32(0x007fffff)), _mm256_set1_epi32(0x3f800000)));
  const __m256 above = _mm256_cmp_ps(m, _mm256_set1_ps(1.41421356f), _CMP_GE_OQ);
  m = Select(above, _mm256_mul_ps(m, _mm256_set1_ps(0.5f)), m);
  e = _mm256_sub_epi32(e, _mm256_castps_si256(above));  // the mask is −1 where set
  return _mm256_div_ps(_mm256_sub_ps(m, _mm256_set1_ps(1.0f)), _mm256_add_ps(m, _mm256_set1_ps(1.0f)));
}

// A logarithm r of x, with log(+inf) = +inf, log(±0) = −inf, and NaN below 0 and for NaN.
inline __m256 LogSpecials(__m256 x, __m256 r) {
  const __m256 infinity = _mm256_set1_ps(__builtin_inff());
  r = Select(_mm256_cmp_ps(x, infinity, _CMP_EQ_OQ), infinity, r);
  r = Select(_mm256_cmp_ps(x, _mm256_setzero_ps(), _CMP_EQ_OQ), _mm256_set1_ps(-__builtin_inff()), r);
  return _mm256_or_ps(_mm256_cmp_ps(x, _mm256_setzero_ps(), _CMP_NGE_UQ), r);  // all bits set: a NaN
}

inline __m256 LogLanes(__m256 x) {
  // log(x) = e·ln 2 + log(m).
  __m256i e;
  const __m256 u = SplitForLogarithm(x, e);
  const __m256 u2 = _mm256_mul_ps(u, u);
  // Series to u^11: the first left out is below 2e-10.
  constexpr float terms[5] = {2.0f / 11.0f, 2.0f / 9.0f, 2.0f / 7.0f, 2.0f / 5.0f, 2.0f / 3.0f};
  __m256 p = _mm256_set1_ps(terms[0]);
  for (int k = 1; k < 5; ++k) p = _mm256_fmadd_ps(p, u2, _mm256_set1_ps(terms[k]));
  const __m256 logM = _mm256_fmadd_ps(_mm256_mul_ps(p, u2), u, _mm256_add_ps(u, u));
  const __m256 ef = _mm256_cvtepi32_ps(e);
  const __m256 r = _mm256_fmadd_ps(ef, _mm256_set1_ps(0.693359375f),
                                   _mm256_fmadd_ps(ef, _mm256_set1_ps(-2.12194440e-4f), logM));
  return LogSpecials(x, r);
}

inline __m256 Log2Lanes(__m256 x) {
  __m256i e;
  const __m256 u = SplitForLogarithm(x, e);
  const __m256 u2 = _mm256_mul_ps(u, u);
  __m256 p = _mm256_set1_ps(exp2_log2::kLog2Series[0]);
  for (int k = 1; k < 6; ++k) p = _mm256_fmadd_ps(p, u2, _mm256_set1_ps(exp2_log2::kLog2Series[k]));
  // e + log2(m) rounds once; near 1, where e is 0, the result keeps every bit of log2(m).
  return LogSpecials(x, _mm256_fmadd_ps(p, u, _mm256_cvtepi32_ps(e)));
}

inline __m256 Exp2Lanes(__m256 x) {
  // 2^x = 2^n · 2^f, n the nearest integer, |f| ≤ ½. 2^n is applied in two halves, so results
  // below the smallest normal float come out as subnormals rounded once. The operand order of max
  // and min lets a NaN through, which the series keeps.
  x = _mm256_min_ps(_mm256_set1_ps(exp2_log2::kExp2Highest), _mm256_max_ps(_mm256_set1_ps(exp2_log2::kExp2Lowest), x));
  const __m256i n = _mm256_cvtps_epi32(x);
  const __m256 f = _mm256_sub_ps(x, _mm256_cvtepi32_ps(n));
  __m256 p = _mm256_set1_ps(exp2_log2::kExp2Series[0]);
  for (int k = 1; k < 8; ++k) p = _mm256_fmadd_ps(p, f, _mm256_set1_ps(exp2_log2::kExp2Series[k]));
  const __m256i half = _mm256_srai_epi32(n, 1);
  const __m256i bias = _mm256_set1_epi32(127);
  const __m256 first = _mm256_castsi256_ps(_mm256_slli_epi32(_mm256_add_epi32(half, bias), 23));
  const __m256 second = _mm256_castsi256_ps(_mm256_slli_epi32(_mm256_add_epi32(_mm256_sub_epi32(n, half), bias), 23));
  return _mm256_mul_ps(_mm256_mul_ps(p, first), second);
}

}  // namespace
}  // namespace avx2
