// SSE2 bodies of the curve kernels, with float and with double output. The float curves in single
// precision round every record field to float; the others evaluate in double and round the result.

#include <cmath>

#include "dsp/kernels/RampThroughMap.h"
#include "dsp/kernels/sse2/Sse2Kernels.h"
#include "dsp/kernels/sse2/Sse2Lanes.h"

namespace sse2 {

namespace {

// The curve arithmetic's a·b + c on four floats or two doubles, rounded twice as written.
inline __m128 MulAdd(__m128 a, __m128 b, __m128 c) { return Add(Mul(a, b), c); }
inline __m128d MulAdd(__m128d a, __m128d b, __m128d c) { return Add(Mul(a, b), c); }
inline __m128d Sqrt(__m128d v) { return _mm_sqrt_pd(v); }
inline __m128d Select(__m128d mask, __m128d a, __m128d b) {
  return _mm_or_pd(_mm_and_pd(mask, a), _mm_andnot_pd(mask, b));
}
inline __m128d Abs(__m128d v) { return _mm_andnot_pd(_mm_set1_pd(-0.0), v); }
inline __m128d LessThan(__m128d a, __m128d b) { return _mm_cmplt_pd(a, b); }

#include "dsp/kernels/LaneVector.h"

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

// SSE2 has no floor instruction.
inline __m128 Floor(__m128 v) {
  return PerLane(v, [](float value) { return std::floor(value); });
}
inline __m128d Floor(__m128d v) {
  return PerLane(v, [](double value) { return std::floor(value); });
}

// (x − origin) × rate, the argument of the periodic curves.
inline __m128 Phase(__m128 x, __m128 origin, __m128 rate) { return Mul(Sub(x, origin), rate); }
inline __m128d Phase(__m128d x, __m128d origin, __m128d rate) { return Mul(Sub(x, origin), rate); }

using curve_ramps::RampThroughMap;

#include "dsp/kernels/MapInDouble.h"

#include "dsp/kernels/CurveShapes.h"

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
    const V v = AtLeastZero(Sub(one, w));
    const V vq = PerLane(v, [this](L value) { return std::pow(value, q); });
    return Add(Mul(Sub(one, vq), amplitude), offset);
  }
  V shift, scale, offset, amplitude;
  L p, q;
};

template <typename L>
struct Sine : Periodic<L, SineCurve> {
  using V = Vector<L>;
  using Periodic<L, SineCurve>::Periodic;
  V operator()(V x) const {
    // π/2 rounded to the lane precision: 1.5707964f in the float kernels.
    const V argument = Sub(Phase(x, this->origin, this->rate), Splat<L>(1.5707963267948966));
    return MulAdd(PerLane(argument, [](L value) { return std::sin(value); }), this->amplitude, this->base);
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

}  // namespace

#include "dsp/kernels/CurveKernelRows.h"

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

#include "dsp/kernels/CurveKernelRowsOfEveryBuild.h"
FOR_BOTH_OUTPUTS(RAMP_THROUGH_MAP, Power)
MAP_AT_OUTPUT_PRECISION(Power, double, Double)
FOR_BOTH_OUTPUTS(TWO_PIECES, Power, Power<double>)
FOR_BOTH_OUTPUTS(RAMP_THROUGH_MAP, Sine)
MAP_AT_OUTPUT_PRECISION(Sine, float, Float)
#include "dsp/kernels/CurveKernelRowsEnd.h"

}  // namespace sse2
