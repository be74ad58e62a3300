#pragma once

// Sixteen-lane tanh and atan and the lane helpers they rest on: the AVX2 build's lanes step for
// step, but for the quotients, whose reciprocal estimate is the 14-bit one. Only AVX-512 sources
// include this file; everything here has internal linkage.

#include "dsp/kernels/avx512/Avx512Intrinsics.h"

namespace avx512 {
namespace {

// a where mask is set, b elsewhere.
inline __m512 Select(__mmask16 mask, __m512 a, __m512 b) { return _mm512_mask_blend_ps(mask, b, a); }

// The magnitude m with the sign bit of x.
inline __m512 WithSignBitOf(__m512 x, __m512 m) {
  const __m512i sign = _mm512_and_si512(_mm512_castps_si512(x), _mm512_set1_epi32(static_cast<int>(0x80000000u)));
  return _mm512_castsi512_ps(_mm512_or_si512(_mm512_castps_si512(m), sign));
}

// p / q from the 14-bit reciprocal estimate and one fused Newton step.
inline __m512 EstimatedQuotient(__m512 p, __m512 q) {
  const __m512 r = _mm512_rcp14_ps(q);
  const __m512 q0 = _mm512_mul_ps(p, r);
  return _mm512_fnmadd_ps(r, _mm512_fmsub_ps(q, q0, p), q0);
}

// e^u for u ≥ 0 given n = rint(u·log2 e): e^f with |f| ≤ ln 2 / 2 by its series to f^7, times 2^n.
// From 87.3 on (and for +∞) the result is +∞; a NaN stays NaN.
inline __m512 ExpOfNonNegative(__m512 u, __m512 n) {
  __m512 f = _mm512_fnmadd_ps(n, _mm512_set1_ps(0.693359375f), u);
  f = _mm512_fnmadd_ps(n, _mm512_set1_ps(-2.12194440e-4f), f);
  __m512 p = _mm512_set1_ps(1.9875691500e-4f);
  p = _mm512_fmadd_ps(p, f, _mm512_set1_ps(1.3981999507e-3f));
  p = _mm512_fmadd_ps(p, f, _mm512_set1_ps(8.3334519073e-3f));
  p = _mm512_fmadd_ps(p, f, _mm512_set1_ps(4.1665795894e-2f));
  p = _mm512_fmadd_ps(p, f, _mm512_set1_ps(1.6666665459e-1f));
  p = _mm512_fmadd_ps(p, f, _mm512_set1_ps(5.0000001201e-1f));
  const __m512 e = _mm512_add_ps(_mm512_fmadd_ps(p, _mm512_mul_ps(f, f), f), _mm512_set1_ps(1.0f));
  // n passes 127 only where u is past the overflow point; a NaN lane is NaN in e already.
  const __m512i biased = _mm512_add_epi32(_mm512_cvttps_epi32(_mm512_min_ps(n, _mm512_set1_ps(127.0f))),
                                          _mm512_set1_epi32(127));
  const __m512 scaled = _mm512_mul_ps(e, _mm512_castsi512_ps(_mm512_slli_epi32(biased, 23)));
  return Select(_mm512_cmp_ps_mask(u, _mm512_set1_ps(87.3f), _CMP_GE_OQ), _mm512_set1_ps(__builtin_inff()), scaled);
}

// tanh of sixteen lanes: s + s³·P(s²) up to |x| = 0.625, 1 − 2/(e^(2s) + 1) beyond, exactly 1 where
// e^(2s) overflows and above 44.4. Each lane takes its own branch; NaN stays NaN.
inline __m512 TanhLanes(__m512 x) {
  const __m512 s = _mm512_abs_ps(x);
  const __mmask16 small = _mm512_cmp_ps_mask(s, _mm512_set1_ps(0.625f), _CMP_LE_OQ);
  __m512 polynomial = _mm512_setzero_ps();
  __m512 exponential = _mm512_setzero_ps();
  if (small != 0) {
    const __m512 w = _mm512_mul_ps(s, s);
    const __m512 w2 = _mm512_mul_ps(w, w);
    __m512 a = _mm512_fmadd_ps(_mm512_set1_ps(0.13331442f), w, _mm512_set1_ps(-0.3333328f));
    a = _mm512_fmadd_ps(_mm512_set1_ps(-0.0057049887f), _mm512_mul_ps(w2, w2), a);
    const __m512 b = _mm512_fmadd_ps(_mm512_set1_ps(0.020639088f), w, _mm512_set1_ps(-0.053739715f));
    polynomial = _mm512_fmadd_ps(_mm512_mul_ps(s, w), _mm512_fmadd_ps(w2, b, a), s);
  }
  if (small != 0xffff) {
    const __m512 one = _mm512_set1_ps(1.0f);
    const __m512 n = _mm512_roundscale_ps(_mm512_mul_ps(s, _mm512_set1_ps(2.88539f)),
                                          _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
    const __m512 e = ExpOfNonNegative(_mm512_add_ps(s, s), n);
    const __m512 q = _mm512_add_ps(one, e);
    const __m512 r = _mm512_rcp14_ps(q);
    const __m512 p = _mm512_mul_ps(_mm512_set1_ps(-2.0f), r);
    const __m512 value = _mm512_add_ps(one, _mm512_fnmadd_ps(r, _mm512_fmadd_ps(p, q, _mm512_set1_ps(2.0f)), p));
    const __mmask16 saturated = _mm512_cmp_ps_mask(e, _mm512_set1_ps(__builtin_inff()), _CMP_EQ_OQ) |
                                _mm512_cmp_ps_mask(s, _mm512_set1_ps(44.4f), _CMP_GT_OQ);
    exponential = Select(saturated, one, value);
  }
  return WithSignBitOf(x, Select(small, polynomial, exponential));
}

// atan of sixteen lanes: reduced to |t| ≤ tan(π/8) around 0, π/4 or π/2 by one quotient, then
// offset + t + t³·Q(t²). ±∞ gives ±π/2; NaN stays NaN.
inline __m512 AtanLanes(__m512 x) {
  const __m512 s = _mm512_abs_ps(x);
  const __mmask16 upToHigh = _mm512_cmp_ps_mask(s, _mm512_set1_ps(2.4142137f), _CMP_LE_OQ);
  const __mmask16 fromLow = _mm512_cmp_ps_mask(s, _mm512_set1_ps(0.41421357f), _CMP_GE_OQ);
  const __m512 one = _mm512_set1_ps(1.0f);
  const __m512 num = _mm512_add_ps(_mm512_maskz_mov_ps(upToHigh, s), _mm512_maskz_mov_ps(fromLow, _mm512_set1_ps(-1.0f)));
  const __m512 den = _mm512_add_ps(_mm512_maskz_mov_ps(upToHigh, one), _mm512_maskz_mov_ps(fromLow, s));
  // −1/∞ would be 0·∞ in the Newton step: an infinite lane takes t = −0 directly.
  const __mmask16 infinite = _mm512_cmp_ps_mask(s, _mm512_set1_ps(__builtin_inff()), _CMP_EQ_OQ);
  const __m512 t = Select(infinite, _mm512_set1_ps(-0.0f), EstimatedQuotient(num, den));
  const __m512 quarter = _mm512_set1_ps(0.7853982f);
  const __m512 offset = _mm512_add_ps(_mm512_maskz_mov_ps(fromLow, quarter),
                                      _mm512_maskz_mov_ps(static_cast<__mmask16>(~upToHigh), quarter));
  const __m512 w = _mm512_mul_ps(t, t);
  const __m512 a = _mm512_fmadd_ps(_mm512_set1_ps(0.19977711f), w, _mm512_set1_ps(-0.3333295f));
  const __m512 b = _mm512_fmadd_ps(_mm512_set1_ps(0.080537446f), w, _mm512_set1_ps(-0.13877685f));
  const __m512 q = _mm512_fmadd_ps(_mm512_mul_ps(w, w), b, a);
  return WithSignBitOf(x, _mm512_add_ps(offset, _mm512_fmadd_ps(_mm512_mul_ps(t, w), q, t)));
}

}  // namespace
}  // namespace avx512
