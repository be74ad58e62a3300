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

// max(a, 0) with NaN read as 0: the maximum returns its second operand for NaN.
inline __m512d AtLeastZero(__m512d a) { return _mm512_max_pd(a, _mm512_setzero_pd()); }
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

template <typename L>
struct VectorOf;
template <>
struct VectorOf<float> {
  using Type = __m512;
};
template <>
struct VectorOf<double> {
  using Type = __m512d;
};
template <typename L>
using Vector = typename VectorOf<L>::Type;

// A record field as a vector of the lane type: a float vector rounds it to float.
template <typename L>
Vector<L> Splat(double value);
template <>
inline __m512 Splat<float>(double value) { return _mm512_set1_ps(static_cast<float>(value)); }
template <>
inline __m512d Splat<double>(double value) { return _mm512_set1_pd(value); }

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

// Float lanes evaluated by a double map: widened, evaluated, rounded back.
template <typename DoubleMap>
inline __m512 InDouble(__m512 x, DoubleMap map) {
  return FloatsFromDoubles(map(LowDoubles(x)), map(HighDoubles(x)));
}

template <typename Map>
inline void MapLanes(float* output, const float* input, int count, Map map) {
  MapSixteens(output, input, count, map);
}
template <typename Map>
inline void MapLanes(double* output, const double* input, int count, Map map) {
  MapEights(output, input, count, map);
}

template <bool InDouble, typename Map>
inline void RampCurve(float* output, int count, double start, double step, Map evaluate) {
  RampFloat16<InDouble>(output, count, start, step, evaluate);
}
template <bool InDouble, typename Map>
inline void RampCurve(double* output, int count, double start, double step, Map evaluate) {
  RampDouble8(output, count, start, step, evaluate);
}

template <typename DoubleMap>
inline void MapInDouble(float* output, const float* input, int count, DoubleMap evaluate) {
  MapSixteens(output, input, count, [&](__m512 x) { return InDouble(x, evaluate); });
}
template <typename DoubleMap>
inline void MapInDouble(double* output, const double* input, int count, DoubleMap evaluate) {
  MapEights(output, input, count, evaluate);
}

using curve_ramps::RampThroughMap;

#include "dsp/kernels/FusedCurveShapes.h"

}  // namespace

#include "dsp/kernels/CurveKernelRows.h"

void TwoPieceQuarticMapFloat(const TwoPieceQuarticCurve* curve, float* output, const float* input, int count) {
  MapTwoPieces<QuarticDouble>(curve, output, input, count);
}
void TwoPieceQuarticMapDouble(const TwoPieceQuarticCurve* curve, double* output, const double* input, int count) {
  MapTwoPieces<QuarticDouble>(curve, output, input, count);
}

FOR_BOTH_OUTPUTS(RAMP_AT_OUTPUT_PRECISION, Quadratic)
FOR_BOTH_OUTPUTS(MAP_AT_OUTPUT_PRECISION, Quadratic)
FOR_BOTH_OUTPUTS(IN_DOUBLE, RootQuadratic)
FOR_BOTH_OUTPUTS(IN_DOUBLE, Cubic)
FOR_BOTH_OUTPUTS(IN_DOUBLE, Quartic)
FOR_BOTH_OUTPUTS(MAP_AT_OUTPUT_PRECISION, Stairs)
FOR_BOTH_OUTPUTS(RAMP_THROUGH_MAP, Stairs)
FOR_BOTH_OUTPUTS(RAMP_AT_OUTPUT_PRECISION, Pulse)
FOR_BOTH_OUTPUTS(MAP_AT_OUTPUT_PRECISION, Pulse)
FOR_BOTH_OUTPUTS(RAMP_AT_OUTPUT_PRECISION, Sawtooth)
FOR_BOTH_OUTPUTS(MAP_AT_OUTPUT_PRECISION, Sawtooth)
FOR_BOTH_OUTPUTS(RAMP_AT_OUTPUT_PRECISION, Triangle)
FOR_BOTH_OUTPUTS(MAP_AT_OUTPUT_PRECISION, Triangle)

#undef FOR_BOTH_OUTPUTS
#undef IN_DOUBLE
#undef RAMP_THROUGH_MAP
#undef MAP_AT_OUTPUT_PRECISION
#undef RAMP_AT_OUTPUT_PRECISION

}  // namespace avx512
