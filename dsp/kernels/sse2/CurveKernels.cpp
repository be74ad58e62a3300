// SSE2 bodies of the curve kernels, with float and with double output. The float curves in single
// precision round every record field to float; the others evaluate in double and round the result.

#include <cmath>
#include <type_traits>

#include "dsp/kernels/RampThroughMap.h"
#include "dsp/kernels/sse2/Sse2Kernels.h"
#include "dsp/kernels/sse2/Sse2Lanes.h"

namespace sse2 {

namespace {

// The same curve arithmetic on four floats or two doubles. A float vector made from a record
// field rounds the field to float.
inline __m128 Add(__m128 a, __m128 b) { return _mm_add_ps(a, b); }
inline __m128d Add(__m128d a, __m128d b) { return _mm_add_pd(a, b); }
inline __m128 Sub(__m128 a, __m128 b) { return _mm_sub_ps(a, b); }
inline __m128d Sub(__m128d a, __m128d b) { return _mm_sub_pd(a, b); }
inline __m128 Mul(__m128 a, __m128 b) { return _mm_mul_ps(a, b); }
inline __m128d Mul(__m128d a, __m128d b) { return _mm_mul_pd(a, b); }
// maxps and maxpd return their second operand for NaN, so max(NaN, 0) is 0.
inline __m128d Max(__m128d a, __m128d b) { return _mm_max_pd(a, b); }
inline __m128d Select(__m128d mask, __m128d a, __m128d b) {
  return _mm_or_pd(_mm_and_pd(mask, a), _mm_andnot_pd(mask, b));
}
inline __m128d Abs(__m128d v) { return _mm_andnot_pd(_mm_set1_pd(-0.0), v); }

// The vector of a lane type; the curve templates take the lane type (float or double).
template <typename L>
struct VectorOf;
template <>
struct VectorOf<float> {
  using Type = __m128;
};
template <>
struct VectorOf<double> {
  using Type = __m128d;
};
template <typename L>
using Vector = typename VectorOf<L>::Type;

template <typename L>
Vector<L> Splat(double value);
template <>
inline __m128 Splat<float>(double value) { return _mm_set1_ps(static_cast<float>(value)); }
template <>
inline __m128d Splat<double>(double value) { return _mm_set1_pd(value); }

// cvttps2dq and cvttpd2dq truncate toward zero and give 0x80000000 for NaN and out-of-range values.
inline __m128 Truncated(__m128 v) { return _mm_cvtepi32_ps(_mm_cvttps_epi32(v)); }
inline __m128d Truncated(__m128d v) { return _mm_cvtepi32_pd(_mm_cvttpd_epi32(v)); }

// All ones in the lanes whose truncated value is odd.
inline __m128 OddLanes(__m128 v) {
  const __m128i one = _mm_set1_epi32(1);
  return _mm_castsi128_ps(_mm_cmpeq_epi32(_mm_and_si128(_mm_cvttps_epi32(v), one), one));
}
inline __m128d OddLanes(__m128d v) {
  // The two integers of cvttpd2dq widened to 64-bit lanes.
  const __m128i one = _mm_set1_epi32(1);
  const __m128i truncated = _mm_shuffle_epi32(_mm_cvttpd_epi32(v), _MM_SHUFFLE(1, 1, 0, 0));
  return _mm_castsi128_pd(_mm_cmpeq_epi32(_mm_and_si128(truncated, one), one));
}

// frac(v) = v − floor(v); SSE2 has no floor instruction.
inline __m128 Fraction(__m128 v) {
  return Sub(v, PerLane(v, [](float value) { return std::floor(value); }));
}
inline __m128d Fraction(__m128d v) {
  return Sub(v, PerLane(v, [](double value) { return std::floor(value); }));
}

// (x − origin) × rate, the argument of the periodic curves.
inline __m128 Phase(__m128 x, __m128 origin, __m128 rate) { return Mul(Sub(x, origin), rate); }
inline __m128d Phase(__m128d x, __m128d origin, __m128d rate) { return Mul(Sub(x, origin), rate); }

// Selects first where x < split, second elsewhere (also where x is NaN).
inline __m128d BySplit(__m128d x, double split, __m128d first, __m128d second) {
  return Select(_mm_cmplt_pd(x, _mm_set1_pd(split)), first, second);
}

using curve_ramps::RampThroughMap;

template <typename L>
struct Quadratic {
  using V = Vector<L>;
  explicit Quadratic(const QuadraticCurve& curve)
      : a(Splat<L>(curve.a)), b(Splat<L>(curve.b)), c(Splat<L>(curve.c)) {}
  V operator()(V x) const { return Add(Mul(Add(Mul(a, x), b), x), c); }
  V a, b, c;
};

// The curves below that the float kernels evaluate in double exist in double only.
struct RootQuadraticDouble {
  explicit RootQuadraticDouble(const RootQuadraticCurve& curve)
      : quadratic(curve), u0(_mm_set1_pd(curve.u0)), d(_mm_set1_pd(curve.innerOffset)),
        k(_mm_set1_pd(curve.innerScale)), s(_mm_set1_pd(curve.outerScale)) {}
  __m128d operator()(__m128d x) const {
    const __m128d radicand = Max(Add(Mul(k, x), d), _mm_setzero_pd());
    return quadratic(Add(Mul(_mm_sqrt_pd(radicand), s), u0));
  }
  Quadratic<double> quadratic;
  __m128d u0, d, k, s;
};

struct CubicDouble {
  explicit CubicDouble(const CubicCurve& curve)
      : a(_mm_set1_pd(curve.a)), b(_mm_set1_pd(curve.b)), c(_mm_set1_pd(curve.c)), d(_mm_set1_pd(curve.d)) {}
  __m128d operator()(__m128d x) const { return Add(Mul(Add(Mul(Add(Mul(a, x), b), x), c), x), d); }
  __m128d a, b, c, d;
};

struct QuarticDouble {
  explicit QuarticDouble(const QuarticCurve& curve)
      : shift(_mm_set1_pd(curve.shift)), c4(_mm_set1_pd(curve.c4)), c3(_mm_set1_pd(curve.c3)),
        c2(_mm_set1_pd(curve.c2)), c1(_mm_set1_pd(curve.c1)), c0(_mm_set1_pd(curve.c0)) {}
  __m128d operator()(__m128d x) const {
    const __m128d u = Add(x, shift);
    const __m128d u2 = Mul(u, u);
    return Add(Add(Mul(c1, u), c0), Mul(u2, Add(Add(Mul(c3, u), c2), Mul(u2, c4))));
  }
  __m128d shift, c4, c3, c2, c1, c0;
};

template <typename L>
struct Power {
  using V = Vector<L>;
  explicit Power(const PowerCurve& curve)
      : shift(Splat<L>(curve.shift)), scale(Splat<L>(curve.scale)), offset(Splat<L>(curve.offset)),
        amplitude(Splat<L>(curve.amplitude)), p(static_cast<L>(curve.p)), q(static_cast<L>(curve.q)) {}
  V operator()(V x) const {
    const V one = Splat<L>(1.0);
    const V w = PerLane(Mul(Add(x, shift), scale), [this](L t) { return std::pow(t, p); });
    // Only the difference is clamped at 0; the base of the inner power is not.
    const V v = Max(Sub(one, w), Splat<L>(0.0));
    const V vq = PerLane(v, [this](L value) { return std::pow(value, q); });
    return Add(Mul(Sub(one, vq), amplitude), offset);
  }
  V shift, scale, offset, amplitude;
  L p, q;
};

template <typename L>
struct Stairs {
  using V = Vector<L>;
  explicit Stairs(const StairsCurve& curve)
      : origin(Splat<L>(curve.origin)), base(Splat<L>(curve.base)), rate(Splat<L>(curve.rate)),
        height(Splat<L>(curve.height)) {}
  V operator()(V x) const { return Add(Mul(Truncated(Phase(x, origin, rate)), height), base); }
  V origin, base, rate, height;
};

template <typename L>
struct Pulse {
  using V = Vector<L>;
  explicit Pulse(const PulseCurve& curve)
      : origin(Splat<L>(curve.origin)), level0(Splat<L>(curve.levels[0])), level1(Splat<L>(curve.levels[1])),
        rate(Splat<L>(curve.rate)) {}
  V operator()(V x) const { return Select(OddLanes(Phase(x, origin, rate)), level1, level0); }
  V origin, level0, level1, rate;
};

// The record layout shared by the sawtooth, triangle and sine curves.
template <typename L, typename Curve>
struct Periodic {
  using V = Vector<L>;
  explicit Periodic(const Curve& curve)
      : origin(Splat<L>(curve.origin)), base(Splat<L>(curve.base)), amplitude(Splat<L>(curve.amplitude)),
        rate(Splat<L>(curve.rate)) {}
  V Scaled(V shape) const { return Add(Mul(shape, amplitude), base); }
  V origin, base, amplitude, rate;
};

template <typename L>
struct Sawtooth : Periodic<L, SawtoothCurve> {
  using V = Vector<L>;
  using Periodic<L, SawtoothCurve>::Periodic;
  V operator()(V x) const { return this->Scaled(Fraction(Phase(x, this->origin, this->rate))); }
};

template <typename L>
struct Triangle : Periodic<L, TriangleCurve> {
  using V = Vector<L>;
  using Periodic<L, TriangleCurve>::Periodic;
  V operator()(V x) const {
    const V one = Splat<L>(1.0);
    const V centred = Sub(Mul(Splat<L>(2.0), Fraction(Phase(x, this->origin, this->rate))), one);
    return this->Scaled(Sub(one, Abs(centred)));
  }
};

template <typename L>
struct Sine : Periodic<L, SineCurve> {
  using V = Vector<L>;
  using Periodic<L, SineCurve>::Periodic;
  V operator()(V x) const {
    // π/2 rounded to the lane precision: 1.5707964f in the float kernels.
    const V argument = Sub(Phase(x, this->origin, this->rate), Splat<L>(1.5707963267948966));
    return this->Scaled(PerLane(argument, [](L value) { return std::sin(value); }));
  }
};

// The double sine in two steps. The sine is a library call on single lanes, and a lane taken out
// of a vector and put back costs a stalled store each time: the arguments are made as vectors in
// the output, then one plain loop takes the sine of each and scales it, in scalar steps that round
// exactly like the vector ones.
inline __m128d SineArgument(const Sine<double>& sine, __m128d x) {
  return Sub(Phase(x, sine.origin, sine.rate), _mm_set1_pd(1.5707963267948966));
}

void SineOfArguments(const Sine<double>& sine, double* output, int count) {
  const double amplitude = _mm_cvtsd_f64(sine.amplitude);
  const double base = _mm_cvtsd_f64(sine.base);
  for (int i = 0; i < count; ++i) output[i] = std::sin(output[i]) * amplitude + base;
}

// The ramp of a curve evaluated at the output's lane type, or with InDouble in double whatever the
// output; and the map of a curve evaluated in double.
template <bool InDouble, typename L, typename Map>
void RampCurve(L* output, int count, double start, double step, Map evaluate) {
  if constexpr (std::is_same_v<L, double>) {
    RampDouble(output, count, start, step, evaluate);
  } else if constexpr (InDouble) {
    RampFloatInDouble(output, count, start, step, evaluate);
  } else {
    RampFloatInFloat(output, count, start, step, evaluate);
  }
}

template <typename L, typename DoubleMap>
void MapInDouble(L* output, const L* input, int count, DoubleMap evaluate) {
  if constexpr (std::is_same_v<L, float>) {
    MapLanes(output, input, count, [&](__m128 x) { return InDouble(x, evaluate); });
  } else {
    MapLanes(output, input, count, evaluate);
  }
}

// A curve in two pieces, each evaluated in double: the first below the split, the second above.
template <typename Piece, typename Curve, typename L>
void MapTwoPieces(const Curve* curve, L* output, const L* input, int count) {
  const Piece first(curve->first);
  const Piece second(curve->second);
  MapInDouble(output, input, count, [&](__m128d x) { return BySplit(x, curve->split, first(x), second(x)); });
}

}  // namespace

#include "dsp/kernels/CurveKernelRows.h"

#define TWO_PIECES(Name, Piece, L, Output)                                                                     \
  void TwoPiece##Name##Map##Output(const TwoPiece##Name##Curve* curve, L* output, const L* input, int count) { \
    MapTwoPieces<Piece>(curve, output, input, count);                                                          \
  }

void PowerMapFloat(const PowerCurve* curve, float* output, const float* input, int count) {
  // The powers are library calls on single lanes. A lane taken out of a vector and put back costs a
  // stalled store each time, so the vector arithmetic runs over a chunk on the stack and the calls
  // in a plain loop over it; the scalar steps between them round exactly like the vector ones
  // (maxss, like maxps, gives its second operand for NaN).
  const Power<float> power(*curve);
  const __m128 one = _mm_set1_ps(1.0f);
  constexpr int kChunk = 64;
  alignas(16) float lanes[kChunk];
  for (int done = 0; done < count; done += kChunk) {
    const int n = count - done < kChunk ? count - done : kChunk;
    MapLanes(lanes, input + done, n, [&](__m128 x) { return Mul(Add(x, power.shift), power.scale); });
    for (int i = 0; i < n; ++i) {
      const float difference = 1.0f - std::pow(lanes[i], power.p);
      lanes[i] = std::pow(difference > 0.0f ? difference : 0.0f, power.q);
    }
    MapLanes(output + done, lanes, n, [&](__m128 vq) { return Add(Mul(Sub(one, vq), power.amplitude), power.offset); });
  }
}

void SineMapDouble(const SineCurve* curve, double* output, const double* input, int count) {
  const Sine<double> sine(*curve);
  MapLanes(output, input, count, [&](__m128d x) { return SineArgument(sine, x); });
  SineOfArguments(sine, output, count);
}

FOR_BOTH_OUTPUTS(RAMP_AT_OUTPUT_PRECISION, Quadratic)
FOR_BOTH_OUTPUTS(MAP_AT_OUTPUT_PRECISION, Quadratic)
FOR_BOTH_OUTPUTS(IN_DOUBLE, RootQuadratic)
FOR_BOTH_OUTPUTS(IN_DOUBLE, Cubic)
FOR_BOTH_OUTPUTS(IN_DOUBLE, Quartic)
FOR_BOTH_OUTPUTS(TWO_PIECES, Quartic, QuarticDouble)
FOR_BOTH_OUTPUTS(RAMP_THROUGH_MAP, Power)
MAP_AT_OUTPUT_PRECISION(Power, double, Double)
FOR_BOTH_OUTPUTS(TWO_PIECES, Power, Power<double>)
FOR_BOTH_OUTPUTS(RAMP_THROUGH_MAP, Stairs)
FOR_BOTH_OUTPUTS(MAP_AT_OUTPUT_PRECISION, Stairs)
FOR_BOTH_OUTPUTS(RAMP_AT_OUTPUT_PRECISION, Pulse)
FOR_BOTH_OUTPUTS(MAP_AT_OUTPUT_PRECISION, Pulse)
FOR_BOTH_OUTPUTS(RAMP_AT_OUTPUT_PRECISION, Sawtooth)
FOR_BOTH_OUTPUTS(MAP_AT_OUTPUT_PRECISION, Sawtooth)
FOR_BOTH_OUTPUTS(RAMP_AT_OUTPUT_PRECISION, Triangle)
FOR_BOTH_OUTPUTS(MAP_AT_OUTPUT_PRECISION, Triangle)
FOR_BOTH_OUTPUTS(RAMP_THROUGH_MAP, Sine)
MAP_AT_OUTPUT_PRECISION(Sine, float, Float)

#undef FOR_BOTH_OUTPUTS
#undef TWO_PIECES
#undef IN_DOUBLE
#undef RAMP_THROUGH_MAP
#undef MAP_AT_OUTPUT_PRECISION
#undef RAMP_AT_OUTPUT_PRECISION

}  // namespace sse2
