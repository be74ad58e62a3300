// AVX2 bodies of the curve kernels, with float and with double output: eight floats or four
// doubles a step, the last few through masked loads and stores, so every element takes the same
// operations wherever it falls. The quadratic, power, stairs, pulse, sawtooth, triangle and sine
// curves of the float kernels compute in single precision with every record field rounded to float
// once per call; the other curves compute in double and round the result. Each a·b + c of a curve
// is one fused step. Ramp positions are start + i·step, each rounded once from one fused step.
// Powers and sines come from inline lanes where the SSE2 build calls the library per lane; the
// two-piece power calls the library per element, as the SSE2 build does, and gives its values.

#include <immintrin.h>

#include <cmath>

#include "dsp/kernels/DoubleSeriesSteps.h"
#include "dsp/kernels/RampThroughMap.h"
#include "dsp/kernels/avx2/Avx2Kernels.h"
#include "dsp/kernels/avx2/Avx2Lanes.h"
#include "dsp/kernels/avx2/ExpLogLanes.h"
#include "dsp/kernels/avx2/RampLanes.h"
#include "dsp/kernels/avx2/SinCosLanes.h"

namespace avx2 {

namespace {

// The curve arithmetic beside the free lane arithmetic of Avx2Lanes.h.
inline __m256 Floor(__m256 v) { return _mm256_floor_ps(v); }
inline __m256d Floor(__m256d v) { return _mm256_floor_pd(v); }
inline __m256d Sqrt(__m256d v) { return _mm256_sqrt_pd(v); }
inline __m256 LessThan(__m256 a, __m256 b) { return _mm256_cmp_ps(a, b, _CMP_LT_OQ); }
inline __m256d LessThan(__m256d a, __m256d b) { return _mm256_cmp_pd(a, b, _CMP_LT_OQ); }

#include "dsp/kernels/LaneVector.h"

// The truncated values through 32-bit integers, as the SSE2 build converts them (0x80000000 for
// NaN and out of range), and as an integer of each lane's width.
inline __m256i TruncatedIntegers(__m256 v) { return _mm256_cvttps_epi32(v); }
inline __m256i TruncatedIntegers(__m256d v) { return _mm256_cvtepi32_epi64(_mm256_cvttpd_epi32(v)); }
inline __m256 Truncated(__m256 v) { return _mm256_cvtepi32_ps(_mm256_cvttps_epi32(v)); }
inline __m256d Truncated(__m256d v) { return _mm256_cvtepi32_pd(_mm256_cvttpd_epi32(v)); }
inline __m256 OddLanes(__m256 v) {
  return _mm256_castsi256_ps(_mm256_slli_epi32(TruncatedIntegers(v), 31));
}
inline __m256d OddLanes(__m256d v) {
  return _mm256_castsi256_pd(_mm256_slli_epi64(TruncatedIntegers(v), 63));
}

#include "dsp/kernels/MapInDouble.h"

using curve_ramps::RampThroughMap;

// x^p for x ≥ 0 as 2^(p·log2 x), in floats; x^0 is 1 for every x.
inline __m256 PowerLanes(__m256 x, __m256 p) {
  const __m256 power = ExpLog::Exp2(_mm256_mul_ps(p, ExpLog::Log2(x)));
  return Select(_mm256_cmp_ps(p, _mm256_setzero_ps(), _CMP_EQ_OQ), _mm256_set1_ps(1.0f), power);
}

// The natural logarithm of four doubles: x = 2^e·m with m in [√½, √2), log m from a rational
// approximation in u = m − 1. Zero and denormals give −∞, negative values NaN; +∞ and NaN pass.
inline __m256d LogDoubleLanes(__m256d x) {
  const __m256i bits = _mm256_castpd_si256(x);
  const __m256i biased = _mm256_srli_epi64(bits, 52);
  // The mantissa with the exponent of 0.5: m in [0.5, 1).
  const __m256d m = _mm256_castsi256_pd(_mm256_or_si256(_mm256_and_si256(bits, _mm256_set1_epi64x(0x000fffffffffffffLL)),
                                                       _mm256_set1_epi64x(0x3fe0000000000000LL)));
  const __m256d exponentBase = _mm256_sub_pd(
      _mm256_castsi256_pd(_mm256_or_si256(biased, _mm256_castpd_si256(_mm256_set1_pd(4503599627370496.0)))),
      _mm256_set1_pd(4503599627370496.0 + 1023.0));
  const __m256d upper = _mm256_cmp_pd(m, _mm256_set1_pd(0.7071067811865476), _CMP_GT_OQ);
  const __m256d one = _mm256_set1_pd(1.0);
  const __m256d u = Select(upper, _mm256_sub_pd(m, one), _mm256_sub_pd(_mm256_add_pd(m, m), one));
  const __m256d e = Select(upper, _mm256_add_pd(exponentBase, one), exponentBase);
  __m256d r = double_series::LogOfReduced<DoubleLanes>(u, e);
  const __m256d infinity = _mm256_set1_pd(__builtin_inf());
  r = Select(_mm256_cmp_pd(x, _mm256_set1_pd(2.2250738585072014e-308), _CMP_LT_OQ), _mm256_set1_pd(-__builtin_inf()), r);
  r = Select(_mm256_cmp_pd(x, _mm256_setzero_pd(), _CMP_LT_OQ), _mm256_set1_pd(__builtin_nan("")), r);
  r = Select(_mm256_cmp_pd(x, infinity, _CMP_EQ_OQ), infinity, r);
  return Select(_mm256_cmp_pd(x, x, _CMP_UNORD_Q), x, r);
}

inline __m256d PowerLanes(__m256d x, __m256d p) {
  const __m256d power = ExpLog::Exp(_mm256_mul_pd(p, LogDoubleLanes(x)));
  return Select(_mm256_cmp_pd(p, _mm256_setzero_pd(), _CMP_EQ_OQ), _mm256_set1_pd(1.0), power);
}

inline __m256 SineLanes(__m256 x) {
  __m256 sine, cosine;
  SinCosLanes(x, sine, cosine);
  return sine;
}

// The sine of four doubles from one reduction to the nearest even octant, as the float lanes do:
// a lane whose octant count leaves the 32-bit range gives 0 when finite and NaN otherwise.
inline __m256d SineLanes(__m256d x) {
  const __m256d a = Abs(x);
  const __m128i j = _mm_and_si128(
      _mm_add_epi32(_mm256_cvttpd_epi32(_mm256_mul_pd(a, _mm256_set1_pd(1.2732395447351628))), _mm_set1_epi32(1)),
      _mm_set1_epi32(~1));
  __m256d s, c;
  double_series::SineCosineOfReduced<DoubleLanes>(a, _mm256_cvtepi32_pd(j), s, c);
  const __m256i wide = _mm256_cvtepi32_epi64(j);
  const __m256d swap = _mm256_castsi256_pd(_mm256_slli_epi64(wide, 62));  // bit 1 of j at the top
  const __m256d signBit = _mm256_set1_pd(-0.0);
  const __m256d sign = _mm256_and_pd(_mm256_xor_pd(_mm256_castsi256_pd(_mm256_slli_epi64(wide, 61)), x), signBit);
  __m256d sine = _mm256_xor_pd(Select(swap, c, s), sign);
  const __m256d outOfRange = _mm256_castsi256_pd(_mm256_cmpgt_epi64(_mm256_setzero_si256(), wide));
  if (_mm256_movemask_pd(outOfRange) != 0) {
    const __m256d finite = _mm256_cmp_pd(a, _mm256_set1_pd(1.7976931348623157e308), _CMP_LE_OQ);
    sine = Select(outOfRange, Select(finite, _mm256_and_pd(x, signBit), _mm256_set1_pd(__builtin_nan(""))), sine);
  }
  return sine;
}

#include "dsp/kernels/CurveShapes.h"

template <typename L>
struct Power {
  using V = Vector<L>;
  explicit Power(const PowerCurve& curve)
      : shift(Splat<L>(curve.shift)), scale(Splat<L>(curve.scale)), offset(Splat<L>(curve.offset)),
        amplitude(Splat<L>(curve.amplitude)), p(Splat<L>(curve.p)), q(Splat<L>(curve.q)) {}
  V operator()(V x) const {
    const V one = Splat<L>(1.0);
    // Only the difference is limited at 0; the base of the inner power is not.
    const V v = AtLeastZero(Sub(one, PowerLanes(Mul(Add(x, shift), scale), p)));
    return MulAdd(amplitude, Sub(one, PowerLanes(v, q)), offset);
  }
  V shift, scale, offset, amplitude, p, q;
};

template <typename L>
struct Sine : Periodic<L, SineCurve> {
  using V = Vector<L>;
  using Periodic<L, SineCurve>::Periodic;
  V operator()(V x) const {
    // π/2 rounded to the lane precision: 1.5707964f in the float kernels.
    const V argument = MulAdd(Sub(x, this->origin), this->rate, Splat<L>(-1.5707963267948966));
    return MulAdd(SineLanes(argument), this->amplitude, this->base);
  }
};

// The power curve in double through the library's power, element by element, as the SSE2 build
// evaluates it.
inline double LibraryPower(const PowerCurve& k, double x) {
  const double difference = 1.0 - std::pow((x + k.shift) * k.scale, k.p);
  return (1.0 - std::pow(difference > 0.0 ? difference : 0.0, k.q)) * k.amplitude + k.offset;
}

template <typename L>
void MapTwoPowers(const TwoPiecePowerCurve* curve, L* output, const L* input, int count) {
  for (int i = 0; i < count; ++i) {
    const double x = input[i];
    output[i] = static_cast<L>(LibraryPower(x < curve->split ? curve->first : curve->second, x));
  }
}

}  // namespace

#include "dsp/kernels/CurveKernelRows.h"


void TwoPiecePowerMapFloat(const TwoPiecePowerCurve* curve, float* output, const float* input, int count) {
  MapTwoPowers(curve, output, input, count);
}
void TwoPiecePowerMapDouble(const TwoPiecePowerCurve* curve, double* output, const double* input, int count) {
  MapTwoPowers(curve, output, input, count);
}

#include "dsp/kernels/CurveKernelRowsOfEveryBuild.h"
FOR_BOTH_OUTPUTS(MAP_AT_OUTPUT_PRECISION, Power)
FOR_BOTH_OUTPUTS(RAMP_THROUGH_MAP, Power)
FOR_BOTH_OUTPUTS(MAP_AT_OUTPUT_PRECISION, Sine)
FOR_BOTH_OUTPUTS(RAMP_THROUGH_MAP, Sine)
#include "dsp/kernels/CurveKernelRowsEnd.h"

}  // namespace avx2
