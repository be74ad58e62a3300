#pragma once

// The vector exponential, logarithm and power of the AVX-512 bodies: VectorExp, VectorLog and
// VectorPow on sixteen lanes, and on eight (or four, the upper half zero) lanes as the AVX2 build
// has them, so a body can run its 16-lane groups and then an 8- or 4-lane group through one name.
// The 16-lane logarithm takes the mantissa from getmant and sums its terms in another order than
// the 8-lane one (the two differ by at most a unit in the last place); the exponential and the
// power are the 8-lane operations on more lanes. Every lane is computed without branches; the
// special-value fix-ups are skipped when no lane of the group needs them. Only AVX-512 sources
// include this file: everything here has internal linkage.

#include "dsp/kernels/avx512/Avx512Intrinsics.h"

#include "dsp/kernels/ExpLogConstants.h"
#include "dsp/kernels/avx2/WaveLanes.h"
#include "dsp/kernels/avx512/Lanes512.h"

namespace avx512 {
namespace {

// A vector's bits shifted left by 23, for the series' 2^n.
inline __m512 ShiftedIntoExponent(__m512 v) {
  return _mm512_castsi512_ps(_mm512_slli_epi32(_mm512_castps_si512(v), 23));
}

#include "dsp/kernels/ExpSeriesSteps.h"

// e^x: x = n·ln 2 + r with n = x·log2 e rounded to the nearest integer, e^r − 1 by its series,
// 2^n built in the exponent field. From |x| = 87.3 on the result is 0 below and +inf above; a NaN
// lane is returned as it is.
inline __m512 VectorExp(__m512 x) {
  using exp_log::ExpReach;
  const __m512 n = _mm512_roundscale_ps(_mm512_mul_ps(x, _mm512_set1_ps(exp_log::Log2E)),
                                        _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
  __m512 result = ExpSeriesWith(x, n);
  const __mmask16 outside = _mm512_cmp_ps_mask(_mm512_abs_ps(x), _mm512_set1_ps(ExpReach), _CMP_NLT_UQ);
  if (outside != 0) {
    const __mmask16 negative = _mm512_cmpgt_epi32_mask(_mm512_setzero_si512(), _mm512_castps_si512(x));
    const __m512 limit = _mm512_mask_blend_ps(negative, _mm512_set1_ps(__builtin_inff()), _mm512_setzero_ps());
    result = _mm512_mask_blend_ps(outside, result, limit);
    result = _mm512_mask_blend_ps(_mm512_cmp_ps_mask(x, x, _CMP_UNORD_Q), result, x);
  }
  return result;
}

// log h = e·ln 2 + log(1 + f) with 1 + f in [√½, √2) from a polynomial in f. Below the
// smallest normal (negatives included) the NaN 0x7fc00101; then ±0 and denormals give −inf; +inf
// and a NaN give h itself, −inf the NaN 0x7fc00101.
inline __m512 VectorLog(__m512 h) {
  using namespace exp_log;
  const __m512i bits = _mm512_castps_si512(h);
  const __m512 m = _mm512_getmant_ps(h, _MM_MANT_NORM_p5_1, _MM_MANT_SIGN_zero);
  const __mmask16 big = _mm512_cmp_ps_mask(m, _mm512_set1_ps(RootHalf), _CMP_GT_OQ);
  const __m512 less = _mm512_add_ps(m, _mm512_set1_ps(-1.0f));
  const __m512 f = _mm512_mask_add_ps(less, static_cast<__mmask16>(~big), less, m);
  const __m512i exponent =
      _mm512_sub_epi32(_mm512_and_si512(_mm512_srli_epi32(bits, 23), _mm512_set1_epi32(0xff)), _mm512_set1_epi32(127));
  const __m512 e = _mm512_cvtepi32_ps(exponent);
  const __m512 g = _mm512_mask_add_ps(e, big, e, _mm512_set1_ps(1.0f));
  const __m512 z = _mm512_mul_ps(f, f);
  const __m512 z2 = _mm512_mul_ps(z, z);
  const __m512 z4 = _mm512_mul_ps(z2, z2);
  __m512 t1 = _mm512_fmadd_ps(f, _mm512_set1_ps(Log1), _mm512_set1_ps(Log0));
  t1 = _mm512_fmadd_ps(z4, _mm512_set1_ps(Log8), t1);
  __m512 t2 = _mm512_fmadd_ps(f, _mm512_set1_ps(Log3), _mm512_set1_ps(Log2));
  t2 = _mm512_fmadd_ps(z, t2, t1);
  const __m512 t3 = _mm512_fmadd_ps(f, _mm512_set1_ps(Log5), _mm512_set1_ps(Log4));
  __m512 t4 = _mm512_fmadd_ps(f, _mm512_set1_ps(Log7), _mm512_set1_ps(Log6));
  t4 = _mm512_fmadd_ps(z, t4, t3);
  const __m512 polynomial = _mm512_fmadd_ps(z2, t4, t2);
  __m512 result = _mm512_fmadd_ps(z, _mm512_set1_ps(-0.5f), f);
  result = _mm512_fmadd_ps(polynomial, _mm512_mul_ps(z, f), result);
  result = _mm512_fmadd_ps(g, _mm512_set1_ps(-Ln2Low), result);
  result = _mm512_fmadd_ps(g, _mm512_set1_ps(Ln2High), result);
  const __m512 infinity = _mm512_set1_ps(__builtin_inff());
  const __mmask16 special = _mm512_cmp_ps_mask(h, _mm512_set1_ps(SmallestNormal), _CMP_NGE_UQ) |
                            _mm512_cmp_ps_mask(h, infinity, _CMP_EQ_OQ);
  if (special != 0) {
    const __m512 nan = _mm512_castsi512_ps(_mm512_set1_epi32(static_cast<int>(LogNaNBits)));
    result = _mm512_mask_blend_ps(_mm512_cmp_ps_mask(h, _mm512_set1_ps(SmallestNormal), _CMP_LT_OQ), result, nan);
    const __mmask16 exponentZero = _mm512_cmpeq_epi32_mask(_mm512_and_si512(bits, _mm512_set1_epi32(0x7f800000)), _mm512_setzero_si512());
    result = _mm512_mask_blend_ps(exponentZero, result, _mm512_set1_ps(-__builtin_inff()));
    const __mmask16 notFinite = _mm512_cmp_ps_mask(_mm512_abs_ps(h), infinity, _CMP_NLT_UQ);
    const __mmask16 minusInfinity = _mm512_cmp_ps_mask(h, _mm512_set1_ps(-__builtin_inff()), _CMP_EQ_OQ);
    result = _mm512_mask_blend_ps(notFinite, result, _mm512_mask_blend_ps(minusInfinity, h, nan));
  }
  return result;
}

// h^k for h ≥ 0 as e^(k·log h), with no other special case: h = 0 and k > 0 give +0, h = 1 gives 1.
inline __m512 VectorPow(__m512 h, __m512 k) { return VectorExp(_mm512_mul_ps(k, VectorLog(h))); }

// The same on eight lanes (or four in the low half): the AVX2 build's own lanes.
inline __m256 VectorExp(__m256 x) { return avx2::ExpLanes(x); }
inline __m256 VectorLog(__m256 h) { return avx2::ShortSeriesLogLanes(h); }
inline __m256 VectorPow(__m256 h, __m256 k) { return avx2::ShortSeriesPowerLanes(h, k); }

}  // namespace
}  // namespace avx512
