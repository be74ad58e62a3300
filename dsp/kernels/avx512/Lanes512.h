#pragma once

// What every AVX-512 body builds on: masks of the first lanes, the float lanes widened to doubles
// and back, and the arithmetic overloaded for sixteen floats and eight doubles. Only AVX-512
// sources include this file: everything here has internal linkage.

#include "dsp/kernels/avx512/Avx512Intrinsics.h"

#include "dsp/kernels/LaneOperations.h"

namespace avx512 {
namespace {

// The lowest n lanes (0 ≤ n; all of them from 16, or 8, on).
inline __mmask16 FirstLanes16(int n) { return _cvtu32_mask16(n >= 16 ? 0xffffu : (1u << n) - 1u); }
inline __mmask8 FirstLanes8(int n) { return static_cast<__mmask8>(n >= 8 ? 0xffu : (1u << n) - 1u); }

// The float lanes widened to doubles, and back, each rounded once (no DQ: halves moved as doubles).
inline __m512d LowDoubles(__m512 x) { return _mm512_cvtps_pd(_mm512_castps512_ps256(x)); }
inline __m512d HighDoubles(__m512 x) {
  return _mm512_cvtps_pd(_mm256_castpd_ps(_mm512_extractf64x4_pd(_mm512_castps_pd(x), 1)));
}
inline __m512 FloatsFromDoubles(__m512d low, __m512d high) {
  const __m512d joined = _mm512_insertf64x4(_mm512_castpd256_pd512(_mm256_castps_pd(_mm512_cvtpd_ps(low))),
                                            _mm256_castps_pd(_mm512_cvtpd_ps(high)), 1);
  return _mm512_castpd_ps(joined);
}

KELVORY_FREE_LANE_ARITHMETIC(_mm512, __m512, __m512d)
KELVORY_FREE_LANE_FUSED(_mm512, __m512, __m512d)

}  // namespace
}  // namespace avx512
