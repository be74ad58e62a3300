// AVX-512 bodies of the power and sine curves, float and double.
// The float kernels round every record field to float once per call and compute in single
// precision; the double kernels compute in double. A block is walked in complete groups of four
// floats or two doubles: every sample inside one takes its powers or its sine from the vector
// approximations, the last count mod 4 (count mod 2) from the library, so a sample's value does
// not depend on how the rest of the block fills the sixteen or eight lanes. The ramps lay down
// their positions through the table and map them in place. (The two-piece power, the library's
// power element by element, is the AVX2 build's body at this level too.)

#include "dsp/kernels/avx512/Avx512Intrinsics.h"

#include <cmath>
#include <cstdint>

#include "dsp/kernels/DoubleSeriesSteps.h"
#include "dsp/kernels/RampThroughMap.h"
#include "dsp/kernels/avx512/Avx512Kernels.h"
#include "dsp/kernels/avx512/CurveLanes.h"
#include "dsp/kernels/avx512/ExpLogLanes512.h"
#include "dsp/kernels/avx512/SinCosLanes512.h"

namespace avx512 {

namespace {

inline __mmask8 Below(__m512d a, double b) { return _mm512_cmp_pd_mask(a, _mm512_set1_pd(b), _CMP_LT_OQ); }

// The natural logarithm of eight doubles: x = 2^k·(1 + t) with 1 + t in [√½, √2), log(1 + t)
// from a rational approximation in t. +0, −0 and denormals give −∞, other negatives and −∞ the
// NaN with payload 0x101; +∞ and NaN pass.
inline __m512d LogDouble(__m512d x) {
  const __m512i bits = _mm512_castpd_si512(x);
  const __m512i biased = _mm512_srli_epi64(bits, 52);
  // The mantissa with the exponent of 0.5: m in [0.5, 1).
  const __m512d m = _mm512_castsi512_pd(_mm512_or_si512(_mm512_and_si512(bits, _mm512_set1_epi64(0x000fffffffffffffLL)),
                                                        _mm512_set1_epi64(0x3fe0000000000000LL)));
  // The biased exponent as a double through the bits of 2^52 (no DQ conversion).
  const __m512d magic = _mm512_set1_pd(4503599627370496.0);
  const __m512d exponent = _mm512_sub_pd(
      _mm512_castsi512_pd(_mm512_or_si512(biased, _mm512_castpd_si512(magic))), _mm512_set1_pd(4503599627370496.0 + 1023.0));
  const __m512d one = _mm512_set1_pd(1.0);
  const __mmask8 upper = _mm512_cmp_pd_mask(m, _mm512_set1_pd(0.7071067811865476), _CMP_GT_OQ);
  const __m512d t = _mm512_mask_blend_pd(upper, _mm512_sub_pd(_mm512_add_pd(m, m), one), _mm512_sub_pd(m, one));
  const __m512d k = _mm512_mask_blend_pd(upper, exponent, _mm512_add_pd(exponent, one));
  __m512d r = double_series::LogOfReduced<DoubleLanes8>(t, k);
  const __m512d infinity = _mm512_set1_pd(__builtin_inf());
  const __mmask8 special = _mm512_cmp_pd_mask(x, _mm512_set1_pd(2.2250738585072014e-308), _CMP_NGE_UQ) |
                           _mm512_cmp_pd_mask(x, infinity, _CMP_EQ_OQ);
  if (special != 0) {
    r = _mm512_mask_blend_pd(Below(x, 2.2250738585072014e-308), r, _mm512_set1_pd(-__builtin_inf()));
    r = _mm512_mask_blend_pd(Below(x, 0.0), r, _mm512_castsi512_pd(_mm512_set1_epi64(0x7ff8000000000101LL)));
    r = _mm512_mask_blend_pd(_mm512_cmp_pd_mask(x, infinity, _CMP_EQ_OQ), r, infinity);
    r = _mm512_mask_blend_pd(_mm512_cmp_pd_mask(x, x, _CMP_UNORD_Q), r, x);
  }
  return r;
}

// e^y of eight doubles: y = n·ln 2 + r with n = y·log2 e rounded to the nearest integer, e^r − 1
// by its Taylor sum up to r^13, 2^n built in the exponent field. From |y| = 708.39 on the result
// is +∞ for a clear sign bit and 0 for a set one; NaN passes.
inline __m512d ExpDouble(__m512d y) {
  const __m512d n = _mm512_roundscale_pd(_mm512_mul_pd(y, _mm512_set1_pd(1.4426950408889634)),
                                         _MM_FROUND_TO_NEAREST_INT);
  __m512d r = _mm512_fnmadd_pd(n, _mm512_set1_pd(0.693145751953125), y);
  r = _mm512_fnmadd_pd(n, _mm512_set1_pd(1.4286068203094173e-06), r);
  // 1/13!, 1/12!, ..., 1/1!
  constexpr double terms[13] = {1.0 / 6227020800.0, 1.0 / 479001600.0, 1.0 / 39916800.0, 1.0 / 3628800.0,
                                1.0 / 362880.0,     1.0 / 40320.0,     1.0 / 5040.0,     1.0 / 720.0,
                                1.0 / 120.0,        1.0 / 24.0,        1.0 / 6.0,        0.5,
                                1.0};
  __m512d sum = _mm512_set1_pd(terms[0]);
  for (int i = 1; i < 13; ++i) sum = _mm512_fmadd_pd(sum, r, _mm512_set1_pd(terms[i]));
  sum = _mm512_mul_pd(sum, r);
  const __m512d scale =
      _mm512_castsi512_pd(_mm512_slli_epi64(_mm512_castpd_si512(_mm512_add_pd(n, _mm512_set1_pd(4503599627371519.0))), 52));
  __m512d result = _mm512_fmadd_pd(scale, sum, scale);
  const __mmask8 outside = _mm512_cmp_pd_mask(_mm512_abs_pd(y), _mm512_set1_pd(708.39), _CMP_GE_OQ);
  if (outside != 0) {
    const __mmask8 negative = _mm512_test_epi64_mask(_mm512_castpd_si512(y), _mm512_set1_epi64(INT64_MIN));
    const __m512d limit = _mm512_mask_blend_pd(negative, _mm512_set1_pd(__builtin_inf()), _mm512_setzero_pd());
    result = _mm512_mask_blend_pd(outside, result, limit);
  }
  return result;
}

inline __m512d VectorPow(__m512d b, __m512d e) { return ExpDouble(_mm512_mul_pd(e, LogDouble(b))); }

// The sine of eight doubles from one reduction to the nearest even octant: a lane whose octant
// count leaves the 32-bit range gives ±0 when finite and NaN otherwise.
inline __m512d VectorSin(__m512d x) {
  const __m512d a = _mm512_abs_pd(x);
  const __m256i j32 = _mm256_and_si256(
      _mm256_add_epi32(_mm512_cvttpd_epi32(_mm512_mul_pd(a, _mm512_set1_pd(1.2732395447351628))), _mm256_set1_epi32(1)),
      _mm256_set1_epi32(~1));
  __m512d s, c;
  double_series::SineCosineOfReduced<DoubleLanes8>(a, _mm512_cvtepi32_pd(j32), s, c);
  // Bits 1 and 2 of the octant counts and their sign bits, moved to the sign bits as masks.
  const auto bitMask = [&](int shift) {
    return static_cast<__mmask8>(_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_slli_epi32(j32, shift))));
  };
  const __mmask8 swap = bitMask(30);
  const __m512i signBit = _mm512_set1_epi64(INT64_MIN);
  const __mmask8 negative = _mm512_test_epi64_mask(_mm512_castpd_si512(x), signBit);
  const __mmask8 flip = static_cast<__mmask8>(bitMask(29) ^ negative);
  const __m512i chosen = _mm512_castpd_si512(_mm512_mask_blend_pd(swap, s, c));
  __m512d sine = _mm512_castsi512_pd(_mm512_mask_xor_epi64(chosen, flip, chosen, signBit));
  const __mmask8 outOfRange = bitMask(0);
  if (outOfRange != 0) {
    const __mmask8 finite = _mm512_cmp_pd_mask(a, _mm512_set1_pd(1.7976931348623157e308), _CMP_LE_OQ);
    const __m512d signedZero = _mm512_castsi512_pd(_mm512_and_si512(_mm512_castpd_si512(x), signBit));
    sine = _mm512_mask_blend_pd(outOfRange, sine,
                                _mm512_mask_blend_pd(finite, _mm512_set1_pd(__builtin_nan("")), signedZero));
  }
  return sine;
}

// The power curve: b = (x + shift)·scale, q = max(1 − b^p, 0) (NaN gives 0), value
// (1 − q^q')·amplitude + offset with the last step fused.
template <typename L>
struct PowerScalars {
  explicit PowerScalars(const PowerCurve& k)
      : shift(static_cast<L>(k.shift)), scale(static_cast<L>(k.scale)), offset(static_cast<L>(k.offset)),
        amplitude(static_cast<L>(k.amplitude)), p(static_cast<L>(k.p)), q(static_cast<L>(k.q)) {}
  L operator()(L x) const {
    const L difference = L(1) - std::pow((x + shift) * scale, p);
    return std::fma(L(1) - std::pow(difference > L(0) ? difference : L(0), q), amplitude, offset);
  }
  L shift, scale, offset, amplitude, p, q;
};

// The sine curve: sin((x − origin)·rate − π/2)·amplitude + base, both multiply-adds fused; π/2
// rounded to the lane precision.
template <typename L>
struct SineScalars {
  explicit SineScalars(const SineCurve& k)
      : origin(static_cast<L>(k.origin)), base(static_cast<L>(k.base)), amplitude(static_cast<L>(k.amplitude)),
        rate(static_cast<L>(k.rate)) {}
  L operator()(L x) const {
    return std::fma(std::sin(std::fma(x - origin, rate, static_cast<L>(-1.5707963267948966))), amplitude, base);
  }
  L origin, base, amplitude, rate;
};

// The lanes of a curve's lane type, and the group of samples that always take the vector
// approximations together.
template <typename L>
struct CurveGroup;
template <>
struct CurveGroup<float> {
  using Lanes = FloatLanes16;
  static constexpr int Size = 4;
};
template <>
struct CurveGroup<double> {
  using Lanes = DoubleLanes8;
  static constexpr int Size = 2;
};

// output[i] = curve(input[i]): the samples of complete groups through the curve's lanes, the rest
// through its library form.
template <typename L, typename Curve>
inline void MapGroupsThenLibrary(L* output, const L* input, int count, const Curve& curve) {
  if (count <= 0) return;
  const int grouped = count - count % CurveGroup<L>::Size;
  MapGroups512<typename CurveGroup<L>::Lanes>(output, input, grouped, curve);
  for (int i = grouped; i < count; ++i) output[i] = curve(input[i]);
}

// The curves in lanes of L and, for one sample, in their library form.
template <typename L>
struct Power {
  using Lanes = typename CurveGroup<L>::Lanes;
  using V = typename Lanes::V;
  explicit Power(const PowerCurve& curve)
      : one(curve), shift(Lanes::Set(one.shift)), scale(Lanes::Set(one.scale)), offset(Lanes::Set(one.offset)),
        amplitude(Lanes::Set(one.amplitude)), p(Lanes::Set(one.p)), q(Lanes::Set(one.q)) {}
  L operator()(L x) const { return one(x); }
  V operator()(V x) const {
    const V unit = Lanes::Set(L(1));
    const V b = Mul(Add(x, shift), scale);
    const V difference = Lanes::Max(Sub(unit, VectorPow(b, p)), Lanes::Set(L(0)));
    return MulAdd(Sub(unit, VectorPow(difference, q)), amplitude, offset);
  }
  PowerScalars<L> one;
  V shift, scale, offset, amplitude, p, q;
};

template <typename L>
struct Sine {
  using Lanes = typename CurveGroup<L>::Lanes;
  using V = typename Lanes::V;
  explicit Sine(const SineCurve& curve)
      : one(curve), origin(Lanes::Set(one.origin)), rate(Lanes::Set(one.rate)), base(Lanes::Set(one.base)),
        amplitude(Lanes::Set(one.amplitude)) {}
  L operator()(L x) const { return one(x); }
  V operator()(V x) const {
    const V phase = MulAdd(Sub(x, origin), rate, Lanes::Set(static_cast<L>(-1.5707963267948966)));
    return MulAdd(VectorSin(phase), amplitude, base);
  }
  SineScalars<L> one;
  V origin, rate, base, amplitude;
};

using curve_ramps::RampThroughMap;

}  // namespace

#include "dsp/kernels/CurveKernelRows.h"

FOR_BOTH_OUTPUTS(MAP_IN_GROUPS_THEN_LIBRARY, Power)
FOR_BOTH_OUTPUTS(RAMP_THROUGH_MAP, Power)
FOR_BOTH_OUTPUTS(MAP_IN_GROUPS_THEN_LIBRARY, Sine)
FOR_BOTH_OUTPUTS(RAMP_THROUGH_MAP, Sine)
#include "dsp/kernels/CurveKernelRowsEnd.h"

}  // namespace avx512
