// AVX-512 bodies of the polynomial and periodic curve kernels, with float and with double output:
// sixteen floats or eight doubles a step, the last few through masked loads and stores, so every
// element takes the same operations wherever it falls. The quadratic, stairs, pulse, sawtooth and
// triangle curves of the float kernels compute in single precision with every record field
// rounded to float once per call; the root-quadratic, cubic and quartic curves compute in double
// and round the result. Each a·b + c of a curve is one fused step. Ramp positions are
// start + i·step, each rounded once from one fused step.

#include "dsp/kernels/avx512/Avx512Intrinsics.h"

#include "dsp/kernels/RampThroughMap.h"
#include "dsp/kernels/avx512/Avx512Kernels.h"
#include "dsp/kernels/avx512/CurveLanes.h"

namespace avx512 {

namespace {

// (No exception suppression asked: the flags are never read, and the test build's rounding
// takes only the plain rounding modes.)
inline __m512 Floor(__m512 v) { return _mm512_roundscale_ps(v, _MM_FROUND_FLOOR); }
inline __m512d Floor(__m512d v) { return _mm512_roundscale_pd(v, _MM_FROUND_FLOOR); }
inline __m512d Sqrt(__m512d v) { return _mm512_sqrt_pd(v); }
// |v| by the sign bit alone (no DQ: through the integer lanes).
inline __m512 Abs(__m512 v) {
  return _mm512_castsi512_ps(_mm512_and_si512(_mm512_castps_si512(v), _mm512_set1_epi32(0x7fffffff)));
}
inline __m512d Abs(__m512d v) {
  return _mm512_castsi512_pd(_mm512_and_si512(_mm512_castpd_si512(v), _mm512_set1_epi64(0x7fffffffffffffffLL)));
}

#include "dsp/kernels/LaneVector.h"

// The truncated values through 32-bit integers, as the other builds convert them (0x80000000 for
// NaN and out of range).
inline __m512 Truncated(__m512 v) { return _mm512_cvtepi32_ps(_mm512_cvttps_epi32(v)); }
inline __m512d Truncated(__m512d v) { return _mm512_cvtepi32_pd(_mm512_cvttpd_epi32(v)); }
// The lanes whose truncated value is odd.
inline __mmask16 OddLanes(__m512 v) { return _mm512_test_epi32_mask(_mm512_cvttps_epi32(v), _mm512_set1_epi32(1)); }
inline __mmask8 OddLanes(__m512d v) {
  // Bit 0 of the eight integers moved to their sign bits.
  const __m256i ints = _mm512_cvttpd_epi32(v);
  return static_cast<__mmask8>(_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_slli_epi32(ints, 31))));
}
inline __m512 Select(__mmask16 mask, __m512 a, __m512 b) { return _mm512_mask_blend_ps(mask, b, a); }
inline __m512d Select(__mmask8 mask, __m512d a, __m512d b) { return _mm512_mask_blend_pd(mask, b, a); }
inline __mmask8 LessThan(__m512d a, __m512d b) { return _mm512_cmp_pd_mask(a, b, _CMP_LT_OQ); }

#include "dsp/kernels/MapInDouble.h"

using curve_ramps::RampThroughMap;

#include "dsp/kernels/CurveShapes.h"

}  // namespace

#include "dsp/kernels/CurveKernelRows.h"

#include "dsp/kernels/CurveKernelRowsOfEveryBuild.h"
#include "dsp/kernels/CurveKernelRowsEnd.h"

}  // namespace avx512
