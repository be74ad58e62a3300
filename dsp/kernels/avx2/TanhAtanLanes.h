#pragma once

#include <immintrin.h>

#include "dsp/kernels/avx2/Avx2Lanes.h"

namespace avx2 {
namespace {

// p / q from a reciprocal estimate and one fused Newton step: about 23 bits.
inline __m256 EstimatedQuotient(__m256 p, __m256 q) {
  const __m256 r = _mm256_rcp_ps(q);
  const __m256 q0 = _mm256_mul_ps(p, r);
  return _mm256_fnmadd_ps(r, _mm256_fmsub_ps(q, q0, p), q0);
}

// The magnitude m with the sign bit of x.
inline __m256 WithSignOf(__m256 x, __m256 m) {
  return _mm256_or_ps(m, _mm256_and_ps(x, _mm256_set1_ps(-0.0f)));
}

// e^u for u ≥ 0 given n = rint(u·log2 e): e^f with |f| ≤ ln 2 / 2 by its series to f^7, times 2^n.
// From 87.3 on (and for +∞) the result is +∞; a NaN stays NaN.
inline __m256 ExpOfNonNegative(__m256 u, __m256 n) {
  __m256 f = _mm256_fnmadd_ps(n, _mm256_set1_ps(0.693359375f), u);
  f = _mm256_fnmadd_ps(n, _mm256_set1_ps(-2.12194440e-4f), f);
  __m256 p = _mm256_set1_ps(1.9875691500e-4f);
  p = _mm256_fmadd_ps(p, f, _mm256_set1_ps(1.3981999507e-3f));
  p = _mm256_fmadd_ps(p, f, _mm256_set1_ps(8.3334519073e-3f));
  p = _mm256_fmadd_ps(p, f, _mm256_set1_ps(4.1665795894e-2f));
  p = _mm256_fmadd_ps(p, f, _mm256_set1_ps(1.6666665459e-1f));
  p = _mm256_fmadd_ps(p, f, _mm256_set1_ps(5.0000001201e-1f));
  const __m256 e = _mm256_add_ps(_mm256_fmadd_ps(p, _mm256_mul_ps(f, f), f), _mm256_set1_ps(1.0f));
  // n passes 127 only where u is past the overflow point; a NaN lane is NaN in e already.
  const __m256i biased = _mm256_add_epi32(_mm256_cvttps_epi32(_mm256_min_ps(n, _mm256_set1_ps(127.0f))),
                                          _mm256_set1_epi32(127));
  const __m256 scaled = _mm256_mul_ps(e, _mm256_castsi256_ps(_mm256_slli_epi32(biased, 23)));
  return Select(_mm256_cmp_ps(u, _mm256_set1_ps(87.3f), _CMP_GE_OQ), _mm256_set1_ps(__builtin_inff()), scaled);
}

// tanh of eight lanes: s + s³·P(s²) up to |x| = 0.625, 1 − 2/(e^(2s) + 1) beyond, exactly 1 where
// e^(2s) overflows and above 44.4. Each lane takes its own branch; NaN stays NaN.
inline __m256 TanhLanes(__m256 x) {
  const __m256 s = Abs(x);
  const __m256 small = _mm256_cmp_ps(s, _mm256_set1_ps(0.625f), _CMP_LE_OQ);
  const int smallLanes = _mm256_movemask_ps(small);
  __m256 polynomial = _mm256_setzero_ps();
  __m256 exponential = _mm256_setzero_ps();
  if (smallLanes != 0) {
    const __m256 w = _mm256_mul_ps(s, s);
    const __m256 w2 = _mm256_mul_ps(w, w);
    __m256 a = _mm256_fmadd_ps(_mm256_set1_ps(0.13331442f), w, _mm256_set1_ps(-0.3333328f));
    a = _mm256_fmadd_ps(_mm256_set1_ps(-0.0057049887f), _mm256_mul_ps(w2, w2), a);
    const __m256 b = _mm256_fmadd_ps(_mm256_set1_ps(0.020639088f), w, _mm256_set1_ps(-0.053739715f));
    polynomial = _mm256_fmadd_ps(_mm256_mul_ps(s, w), _mm256_fmadd_ps(w2, b, a), s);
  }
  if (smallLanes != 0xff) {
    const __m256 one = _mm256_set1_ps(1.0f);
    const __m256 n = _mm256_round_ps(_mm256_mul_ps(s, _mm256_set1_ps(2.88539f)), _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
    const __m256 e = ExpOfNonNegative(_mm256_add_ps(s, s), n);
    const __m256 q = _mm256_add_ps(one, e);
    const __m256 r = _mm256_rcp_ps(q);
    const __m256 p = _mm256_mul_ps(_mm256_set1_ps(-2.0f), r);
    const __m256 value = _mm256_add_ps(one, _mm256_fnmadd_ps(r, _mm256_fmadd_ps(p, q, _mm256_set1_ps(2.0f)), p));
    const __m256 saturated = _mm256_or_ps(_mm256_cmp_ps(e, _mm256_set1_ps(__builtin_inff()), _CMP_EQ_OQ),
                                          _mm256_cmp_ps(s, _mm256_set1_ps(44.4f), _CMP_GT_OQ));
    exponential = Select(saturated, one, value);
  }
  return WithSignOf(x, Select(small, polynomial, exponential));
}

// atan of eight lanes: reduced to |t| ≤ tan(π/8) around 0, π/4 or π/2 by one quotient, then
// offset + t + t³·Q(t²). ±∞ gives ±π/2; NaN stays NaN.
inline __m256 AtanLanes(__m256 x) {
  const __m256 s = Abs(x);
  const __m256 upToHigh = _mm256_cmp_ps(s, _mm256_set1_ps(2.4142137f), _CMP_LE_OQ);
  const __m256 fromLow = _mm256_cmp_ps(s, _mm256_set1_ps(0.41421357f), _CMP_GE_OQ);
  const __m256 one = _mm256_set1_ps(1.0f);
  const __m256 num = _mm256_add_ps(_mm256_and_ps(upToHigh, s), _mm256_and_ps(fromLow, _mm256_set1_ps(-1.0f)));
  const __m256 den = _mm256_add_ps(_mm256_and_ps(upToHigh, one), _mm256_and_ps(fromLow, s));
  // −1/∞ would be 0·∞ in the Newton step: an infinite lane takes t = −0 directly.
  const __m256 infinite = _mm256_cmp_ps(s, _mm256_set1_ps(__builtin_inff()), _CMP_EQ_OQ);
  const __m256 t = Select(infinite, _mm256_set1_ps(-0.0f), EstimatedQuotient(num, den));
  const __m256 offset = _mm256_add_ps(_mm256_and_ps(fromLow, _mm256_set1_ps(0.7853982f)),
                                      _mm256_andnot_ps(upToHigh, _mm256_set1_ps(0.7853982f)));
  const __m256 w = _mm256_mul_ps(t, t);
  const __m256 a = _mm256_fmadd_ps(_mm256_set1_ps(0.19977711f), w, _mm256_set1_ps(-0.3333295f));
  const __m256 b = _mm256_fmadd_ps(_mm256_set1_ps(0.080537446f), w, _mm256_set1_ps(-0.13877685f));
  const __m256 q = _mm256_fmadd_ps(_mm256_mul_ps(w, w), b, a);
  return WithSignOf(x, _mm256_add_ps(offset, _mm256_fmadd_ps(_mm256_mul_ps(t, w), q, t)));
}

}  // namespace
}  // namespace avx2
