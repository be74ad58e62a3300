#pragma once

#include <immintrin.h>

#include "dsp/kernels/SinCosConstants.h"
#include "dsp/kernels/avx2/Avx2Lanes.h"

namespace avx2 {
namespace {

// The sine and cosine of eight lanes from one reduction to the nearest even octant. A lane whose
// octant count leaves the 32-bit range (|x| of about 1.7e9 or more) gives sine 0 and cosine 1 when
// it is finite and NaN when it is infinite or NaN, whatever the other lanes hold.
inline void SinCosLanes(__m256 x, __m256& sine, __m256& cosine) {
  const __m256 a = Abs(x);
  __m256i j = _mm256_cvttps_epi32(_mm256_mul_ps(a, _mm256_set1_ps(sine_cosine::OctantsPerRadian)));
  j = _mm256_and_si256(_mm256_add_epi32(j, _mm256_set1_epi32(1)), _mm256_set1_epi32(~1));
  const __m256 y = _mm256_cvtepi32_ps(j);
  __m256 t = _mm256_fmsub_ps(y, _mm256_set1_ps(sine_cosine::QuarterPiHigh), a);
  t = _mm256_fmadd_ps(y, _mm256_set1_ps(sine_cosine::QuarterPiMiddle), t);
  const __m256 r = _mm256_fmsub_ps(y, _mm256_set1_ps(-sine_cosine::QuarterPiLow), t);
  const __m256 z = _mm256_mul_ps(r, r);
  const __m256 r3 = _mm256_mul_ps(z, r);
  const __m256 z2 = _mm256_mul_ps(z, z);
  __m256 s = _mm256_fmadd_ps(_mm256_set1_ps(sine_cosine::Sine1), z, _mm256_set1_ps(sine_cosine::Sine0));
  s = _mm256_fmadd_ps(z2, _mm256_set1_ps(sine_cosine::Sine2), s);
  s = _mm256_fmadd_ps(s, r3, r);
  const __m256 h = _mm256_fmadd_ps(_mm256_set1_ps(-0.5f), z, _mm256_set1_ps(1.0f));
  __m256 c = _mm256_fmadd_ps(_mm256_set1_ps(sine_cosine::Cosine1), z, _mm256_set1_ps(sine_cosine::Cosine0));
  c = _mm256_fmadd_ps(z2, _mm256_set1_ps(sine_cosine::Cosine2), c);
  c = _mm256_fmadd_ps(c, z2, h);
  const __m256 outOfRange = _mm256_castsi256_ps(_mm256_cmpgt_epi32(_mm256_setzero_si256(), j));
  if (_mm256_movemask_ps(outOfRange) != 0) {
    const __m256 finite = _mm256_cmp_ps(a, _mm256_set1_ps(3.4028235e38f), _CMP_LE_OQ);
    const __m256 nan = _mm256_set1_ps(__builtin_nanf(""));
    s = Select(outOfRange, Select(finite, _mm256_setzero_ps(), nan), s);
    c = Select(outOfRange, Select(finite, _mm256_set1_ps(1.0f), nan), c);
  }
  const __m256 swap = _mm256_castsi256_ps(_mm256_cmpeq_epi32(_mm256_and_si256(j, _mm256_set1_epi32(2)),
                                                             _mm256_set1_epi32(2)));
  const __m256i turns = _mm256_slli_epi32(j, 29);
  const __m256 signBit = _mm256_set1_ps(-0.0f);
  const __m256 sineSign = _mm256_and_ps(_mm256_xor_ps(_mm256_castsi256_ps(turns), x), signBit);
  const __m256 cosineSign =
      _mm256_and_ps(_mm256_castsi256_ps(_mm256_add_epi32(turns, _mm256_set1_epi32(0x40000000))), signBit);
  sine = _mm256_xor_ps(Select(swap, c, s), sineSign);
  cosine = _mm256_xor_ps(Select(swap, s, c), cosineSign);
}

}  // namespace
}  // namespace avx2
