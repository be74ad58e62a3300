#pragma once

// The vector sine and cosine of the AVX-512 bodies: VectorSinCos and VectorSin on sixteen lanes,
// the AVX2 build's operations on more lanes, and on eight (or four, the upper half zero) lanes as
// the AVX2 build has them. A lane whose octant count leaves the 32-bit range (|x| of about 1.7e9
// or more) gives sine 0 and cosine 1 when it is finite and NaN when it is infinite or NaN, whatever
// the other lanes hold. Only AVX-512 sources include this file: everything here has internal
// linkage.

#include "dsp/kernels/avx512/Avx512Intrinsics.h"

#include "dsp/kernels/SinCosConstants.h"
#include "dsp/kernels/avx2/SinCosLanes.h"

namespace avx512 {
namespace {

// One reduction to the nearest even octant, then both polynomials, each lane choosing by its octant.
inline void VectorSinCos(__m512 x, __m512& sine, __m512& cosine) {
  using namespace sine_cosine;
  const __m512 a = _mm512_abs_ps(x);
  __m512i j = _mm512_cvttps_epi32(_mm512_mul_ps(a, _mm512_set1_ps(OctantsPerRadian)));
  j = _mm512_and_si512(_mm512_add_epi32(j, _mm512_set1_epi32(1)), _mm512_set1_epi32(~1));
  const __m512 y = _mm512_cvtepi32_ps(j);
  __m512 t = _mm512_fmsub_ps(y, _mm512_set1_ps(QuarterPiHigh), a);
  t = _mm512_fmadd_ps(y, _mm512_set1_ps(QuarterPiMiddle), t);
  const __m512 r = _mm512_fmsub_ps(y, _mm512_set1_ps(-QuarterPiLow), t);
  const __m512 z = _mm512_mul_ps(r, r);
  const __m512 r3 = _mm512_mul_ps(z, r);
  const __m512 z2 = _mm512_mul_ps(z, z);
  __m512 s = _mm512_fmadd_ps(_mm512_set1_ps(Sine1), z, _mm512_set1_ps(Sine0));
  s = _mm512_fmadd_ps(z2, _mm512_set1_ps(Sine2), s);
  s = _mm512_fmadd_ps(s, r3, r);
  const __m512 h = _mm512_fmadd_ps(_mm512_set1_ps(-0.5f), z, _mm512_set1_ps(1.0f));
  __m512 c = _mm512_fmadd_ps(_mm512_set1_ps(Cosine1), z, _mm512_set1_ps(Cosine0));
  c = _mm512_fmadd_ps(z2, _mm512_set1_ps(Cosine2), c);
  c = _mm512_fmadd_ps(c, z2, h);
  const __mmask16 outOfRange = _mm512_cmpgt_epi32_mask(_mm512_setzero_si512(), j);
  if (outOfRange != 0) {
    const __mmask16 finite = _mm512_cmp_ps_mask(a, _mm512_set1_ps(3.4028235e38f), _CMP_LE_OQ);
    const __m512 nan = _mm512_set1_ps(__builtin_nanf(""));
    s = _mm512_mask_blend_ps(outOfRange, s, _mm512_mask_blend_ps(finite, nan, _mm512_setzero_ps()));
    c = _mm512_mask_blend_ps(outOfRange, c, _mm512_mask_blend_ps(finite, nan, _mm512_set1_ps(1.0f)));
  }
  const __mmask16 swap = _mm512_test_epi32_mask(j, _mm512_set1_epi32(2));
  const __m512i turns = _mm512_slli_epi32(j, 29);
  const __m512i signBit = _mm512_set1_epi32(static_cast<int>(0x80000000u));
  const __m512i sineSign = _mm512_and_si512(_mm512_xor_si512(turns, _mm512_castps_si512(x)), signBit);
  const __m512i cosineSign = _mm512_and_si512(_mm512_add_epi32(turns, _mm512_set1_epi32(0x40000000)), signBit);
  sine = _mm512_castsi512_ps(_mm512_xor_si512(_mm512_castps_si512(_mm512_mask_blend_ps(swap, s, c)), sineSign));
  cosine = _mm512_castsi512_ps(_mm512_xor_si512(_mm512_castps_si512(_mm512_mask_blend_ps(swap, c, s)), cosineSign));
}

inline __m512 VectorSin(__m512 x) {
  __m512 sine, cosine;
  VectorSinCos(x, sine, cosine);
  return sine;
}

// The same on eight lanes (or four in the low half): the AVX2 build's own lanes.
inline void VectorSinCos(__m256 x, __m256& sine, __m256& cosine) { avx2::SinCosLanes(x, sine, cosine); }
inline __m256 VectorSin(__m256 x) {
  __m256 sine, cosine;
  avx2::SinCosLanes(x, sine, cosine);
  return sine;
}

}  // namespace
}  // namespace avx512
