// SSE2 bodies of the curve kernels, with float and with double output. The float curves in single
// precision round every record field to float; the others evaluate in double and round the result.

#include <cmath>

#include "dsp/kernels/SimdKernelTable.h"
#include "dsp/kernels/sse2/Sse2Kernels.h"
#include "dsp/kernels/sse2/Sse2Lanes.h"
#include "platform/vector/PlatformVector.h"

namespace sse2 {

namespace {

inline __m128 Set(double value) { return _mm_set1_ps(static_cast<float>(value)); }
inline __m128d SetD(double value) { return _mm_set1_pd(value); }

// Selects first where x < split, second elsewhere (also where x is NaN).
inline __m128d BySplit(__m128d x, double split, __m128d first, __m128d second) {
  const __m128d below = _mm_cmplt_pd(x, SetD(split));
  return _mm_or_pd(_mm_and_pd(below, first), _mm_andnot_pd(below, second));
}

// Ramp positions of the fill-and-map kernels: a real ramp unless the step is too small to move.
void FillPositions(float* output, int count, double start, double step) {
  if (std::fabs(step) >= 1e-10) {
    SimdKernelTable::Get<KernelSlot::RampFillFloat>()(output, count, start, step);
  } else {
    platform::VectorSet(static_cast<float>(start), output, count);
  }
}

void FillPositions(double* output, int count, double start, double step) {
  if (std::fabs(step) >= 1e-10) {
    SimdKernelTable::Get<KernelSlot::RampFillDouble>()(output, count, start, step);
  } else {
    platform::VectorSet(start, output, count);
  }
}

struct QuadraticDouble {
  explicit QuadraticDouble(const QuadraticCurve& curve) : a(SetD(curve.a)), b(SetD(curve.b)), c(SetD(curve.c)) {}
  __m128d operator()(__m128d x) const { return _mm_add_pd(_mm_mul_pd(_mm_add_pd(_mm_mul_pd(a, x), b), x), c); }
  __m128d a, b, c;
};

struct QuadraticFloat {
  explicit QuadraticFloat(const QuadraticCurve& curve) : a(Set(curve.a)), b(Set(curve.b)), c(Set(curve.c)) {}
  __m128 operator()(__m128 x) const { return _mm_add_ps(_mm_mul_ps(_mm_add_ps(_mm_mul_ps(a, x), b), x), c); }
  __m128 a, b, c;
};

struct RootQuadraticDouble {
  explicit RootQuadraticDouble(const RootQuadraticCurve& curve)
      : a(SetD(curve.a)), b(SetD(curve.b)), c(SetD(curve.c)), u0(SetD(curve.u0)), d(SetD(curve.innerOffset)),
        k(SetD(curve.innerScale)), s(SetD(curve.outerScale)) {}
  __m128d operator()(__m128d x) const {
    // maxpd returns its second operand for NaN, so a NaN radicand counts as 0.
    const __m128d radicand = _mm_max_pd(_mm_add_pd(_mm_mul_pd(k, x), d), _mm_setzero_pd());
    const __m128d u = _mm_add_pd(_mm_mul_pd(_mm_sqrt_pd(radicand), s), u0);
    return _mm_add_pd(_mm_mul_pd(_mm_add_pd(_mm_mul_pd(a, u), b), u), c);
  }
  __m128d a, b, c, u0, d, k, s;
};

struct CubicDouble {
  explicit CubicDouble(const CubicCurve& curve) : a(SetD(curve.a)), b(SetD(curve.b)), c(SetD(curve.c)), d(SetD(curve.d)) {}
  __m128d operator()(__m128d x) const {
    const __m128d ab = _mm_add_pd(_mm_mul_pd(a, x), b);
    return _mm_add_pd(_mm_mul_pd(_mm_add_pd(_mm_mul_pd(ab, x), c), x), d);
  }
  __m128d a, b, c, d;
};

struct QuarticDouble {
  explicit QuarticDouble(const QuarticCurve& curve)
      : shift(SetD(curve.shift)), c4(SetD(curve.c4)), c3(SetD(curve.c3)), c2(SetD(curve.c2)), c1(SetD(curve.c1)),
        c0(SetD(curve.c0)) {}
  __m128d operator()(__m128d x) const {
    const __m128d u = _mm_add_pd(x, shift);
    const __m128d u2 = _mm_mul_pd(u, u);
    const __m128d low = _mm_add_pd(_mm_mul_pd(c1, u), c0);
    const __m128d high = _mm_add_pd(_mm_add_pd(_mm_mul_pd(c3, u), c2), _mm_mul_pd(u2, c4));
    return _mm_add_pd(low, _mm_mul_pd(u2, high));
  }
  __m128d shift, c4, c3, c2, c1, c0;
};

struct PowerFloat {
  explicit PowerFloat(const PowerCurve& curve)
      : shift(Set(curve.shift)), scale(Set(curve.scale)), offset(Set(curve.offset)),
        amplitude(Set(curve.amplitude)), p(static_cast<float>(curve.p)), q(static_cast<float>(curve.q)) {}
  __m128 operator()(__m128 x) const {
    const __m128 one = _mm_set1_ps(1.0f);
    const __m128 t = _mm_mul_ps(_mm_add_ps(x, shift), scale);
    const __m128 w = PerLane(t, [this](float value) { return std::pow(value, p); });
    // Only the difference is clamped at 0 (and a NaN difference counts as 0).
    const __m128 v = _mm_max_ps(_mm_sub_ps(one, w), _mm_setzero_ps());
    const __m128 vq = PerLane(v, [this](float value) { return std::pow(value, q); });
    return _mm_add_ps(_mm_mul_ps(_mm_sub_ps(one, vq), amplitude), offset);
  }
  __m128 shift, scale, offset, amplitude;
  float p, q;
};

struct PowerDouble {
  explicit PowerDouble(const PowerCurve& curve)
      : shift(SetD(curve.shift)), scale(SetD(curve.scale)), offset(SetD(curve.offset)),
        amplitude(SetD(curve.amplitude)), p(curve.p), q(curve.q) {}
  __m128d operator()(__m128d x) const {
    const __m128d one = _mm_set1_pd(1.0);
    const __m128d t = _mm_mul_pd(_mm_add_pd(x, shift), scale);
    const __m128d w = PerLane(t, [this](double value) { return std::pow(value, p); });
    const __m128d v = _mm_max_pd(_mm_sub_pd(one, w), _mm_setzero_pd());
    const __m128d vq = PerLane(v, [this](double value) { return std::pow(value, q); });
    return _mm_add_pd(_mm_mul_pd(_mm_sub_pd(one, vq), amplitude), offset);
  }
  __m128d shift, scale, offset, amplitude;
  double p, q;
};

// (x − origin) × rate, the argument of the periodic curves.
inline __m128 Phase(__m128 x, __m128 origin, __m128 rate) { return _mm_mul_ps(_mm_sub_ps(x, origin), rate); }

// frac(v) = v − floor(v); SSE2 has no floor instruction.
inline __m128 Fraction(__m128 v) {
  return _mm_sub_ps(v, PerLane(v, [](float value) { return std::floor(value); }));
}

// cvttps2dq truncates toward zero and gives 0x80000000 for NaN and out-of-range values.
struct StairsFloat {
  explicit StairsFloat(const StairsCurve& curve)
      : origin(Set(curve.origin)), base(Set(curve.base)), rate(Set(curve.rate)), height(Set(curve.height)) {}
  __m128 operator()(__m128 x) const {
    const __m128 steps = _mm_cvtepi32_ps(_mm_cvttps_epi32(Phase(x, origin, rate)));
    return _mm_add_ps(_mm_mul_ps(steps, height), base);
  }
  __m128 origin, base, rate, height;
};

struct PulseFloat {
  explicit PulseFloat(const PulseCurve& curve)
      : origin(Set(curve.origin)), level0(Set(curve.levels[0])), level1(Set(curve.levels[1])), rate(Set(curve.rate)) {}
  __m128 operator()(__m128 x) const {
    const __m128i one = _mm_set1_epi32(1);
    const __m128i parity = _mm_and_si128(_mm_cvttps_epi32(Phase(x, origin, rate)), one);
    const __m128 odd = _mm_castsi128_ps(_mm_cmpeq_epi32(parity, one));
    return _mm_or_ps(_mm_and_ps(odd, level1), _mm_andnot_ps(odd, level0));
  }
  __m128 origin, level0, level1, rate;
};

struct SawtoothFloat {
  explicit SawtoothFloat(const SawtoothCurve& curve)
      : origin(Set(curve.origin)), base(Set(curve.base)), amplitude(Set(curve.amplitude)), rate(Set(curve.rate)) {}
  __m128 operator()(__m128 x) const {
    return _mm_add_ps(_mm_mul_ps(Fraction(Phase(x, origin, rate)), amplitude), base);
  }
  __m128 origin, base, amplitude, rate;
};

struct TriangleFloat {
  explicit TriangleFloat(const TriangleCurve& curve)
      : origin(Set(curve.origin)), base(Set(curve.base)), amplitude(Set(curve.amplitude)), rate(Set(curve.rate)) {}
  __m128 operator()(__m128 x) const {
    const __m128 one = _mm_set1_ps(1.0f);
    const __m128 f = Fraction(Phase(x, origin, rate));
    const __m128 centred = _mm_sub_ps(_mm_mul_ps(_mm_set1_ps(2.0f), f), one);
    const __m128 magnitude = _mm_andnot_ps(_mm_set1_ps(-0.0f), centred);
    return _mm_add_ps(_mm_mul_ps(_mm_sub_ps(one, magnitude), amplitude), base);
  }
  __m128 origin, base, amplitude, rate;
};

struct SineFloat {
  explicit SineFloat(const SineCurve& curve)
      : origin(Set(curve.origin)), base(Set(curve.base)), amplitude(Set(curve.amplitude)), rate(Set(curve.rate)) {}
  __m128 operator()(__m128 x) const {
    const __m128 argument = _mm_sub_ps(Phase(x, origin, rate), _mm_set1_ps(1.5707964f));
    const __m128 sine = PerLane(argument, [](float value) { return std::sin(value); });
    return _mm_add_ps(_mm_mul_ps(sine, amplitude), base);
  }
  __m128 origin, base, amplitude, rate;
};

inline __m128d Phase(__m128d x, __m128d origin, __m128d rate) { return _mm_mul_pd(_mm_sub_pd(x, origin), rate); }

inline __m128d Fraction(__m128d v) {
  return _mm_sub_pd(v, PerLane(v, [](double value) { return std::floor(value); }));
}

// cvttpd2dq leaves the two truncated integers in the low lanes, 0x80000000 when out of range.
struct StairsDouble {
  explicit StairsDouble(const StairsCurve& curve)
      : origin(SetD(curve.origin)), base(SetD(curve.base)), rate(SetD(curve.rate)), height(SetD(curve.height)) {}
  __m128d operator()(__m128d x) const {
    const __m128d steps = _mm_cvtepi32_pd(_mm_cvttpd_epi32(Phase(x, origin, rate)));
    return _mm_add_pd(_mm_mul_pd(steps, height), base);
  }
  __m128d origin, base, rate, height;
};

struct PulseDouble {
  explicit PulseDouble(const PulseCurve& curve)
      : origin(SetD(curve.origin)), level0(SetD(curve.levels[0])), level1(SetD(curve.levels[1])),
        rate(SetD(curve.rate)) {}
  __m128d operator()(__m128d x) const {
    const __m128i one = _mm_set1_epi32(1);
    const __m128i truncated = _mm_cvttpd_epi32(Phase(x, origin, rate));
    // Each integer's parity widened to a 64-bit lane mask.
    const __m128i parity = _mm_and_si128(_mm_shuffle_epi32(truncated, _MM_SHUFFLE(1, 1, 0, 0)), one);
    const __m128d odd = _mm_castsi128_pd(_mm_cmpeq_epi32(parity, one));
    return _mm_or_pd(_mm_and_pd(odd, level1), _mm_andnot_pd(odd, level0));
  }
  __m128d origin, level0, level1, rate;
};

struct SawtoothDouble {
  explicit SawtoothDouble(const SawtoothCurve& curve)
      : origin(SetD(curve.origin)), base(SetD(curve.base)), amplitude(SetD(curve.amplitude)), rate(SetD(curve.rate)) {}
  __m128d operator()(__m128d x) const {
    return _mm_add_pd(_mm_mul_pd(Fraction(Phase(x, origin, rate)), amplitude), base);
  }
  __m128d origin, base, amplitude, rate;
};

struct TriangleDouble {
  explicit TriangleDouble(const TriangleCurve& curve)
      : origin(SetD(curve.origin)), base(SetD(curve.base)), amplitude(SetD(curve.amplitude)), rate(SetD(curve.rate)) {}
  __m128d operator()(__m128d x) const {
    const __m128d one = _mm_set1_pd(1.0);
    const __m128d f = Fraction(Phase(x, origin, rate));
    const __m128d centred = _mm_sub_pd(_mm_mul_pd(_mm_set1_pd(2.0), f), one);
    const __m128d magnitude = _mm_andnot_pd(_mm_set1_pd(-0.0), centred);
    return _mm_add_pd(_mm_mul_pd(_mm_sub_pd(one, magnitude), amplitude), base);
  }
  __m128d origin, base, amplitude, rate;
};

struct SineDouble {
  explicit SineDouble(const SineCurve& curve)
      : origin(SetD(curve.origin)), base(SetD(curve.base)), amplitude(SetD(curve.amplitude)), rate(SetD(curve.rate)) {}
  __m128d operator()(__m128d x) const {
    const __m128d argument = _mm_sub_pd(Phase(x, origin, rate), _mm_set1_pd(1.5707963267948966));
    const __m128d sine = PerLane(argument, [](double value) { return std::sin(value); });
    return _mm_add_pd(_mm_mul_pd(sine, amplitude), base);
  }
  __m128d origin, base, amplitude, rate;
};

template <typename DoubleCurve>
void MapFloatInDouble(float* output, const float* input, int count, DoubleCurve curve) {
  MapFloats(output, input, count, [&](__m128 x) { return InDouble(x, curve); });
}

}  // namespace

void QuadraticRampFloat(const QuadraticCurve* curve, float* output, double start, double step, int count) {
  RampFloatInFloat(output, count, start, step, QuadraticFloat(*curve));
}

void QuadraticMapFloat(const QuadraticCurve* curve, float* output, const float* input, int count) {
  MapFloats(output, input, count, QuadraticFloat(*curve));
}

void RootQuadraticRampFloat(const RootQuadraticCurve* curve, float* output, double start, double step, int count) {
  RampFloatInDouble(output, count, start, step, RootQuadraticDouble(*curve));
}

void RootQuadraticMapFloat(const RootQuadraticCurve* curve, float* output, const float* input, int count) {
  MapFloatInDouble(output, input, count, RootQuadraticDouble(*curve));
}

void CubicRampFloat(const CubicCurve* curve, float* output, double start, double step, int count) {
  RampFloatInDouble(output, count, start, step, CubicDouble(*curve));
}

void CubicMapFloat(const CubicCurve* curve, float* output, const float* input, int count) {
  MapFloatInDouble(output, input, count, CubicDouble(*curve));
}

void QuarticRampFloat(const QuarticCurve* curve, float* output, double start, double step, int count) {
  RampFloatInDouble(output, count, start, step, QuarticDouble(*curve));
}

void QuarticMapFloat(const QuarticCurve* curve, float* output, const float* input, int count) {
  MapFloatInDouble(output, input, count, QuarticDouble(*curve));
}

void TwoPieceQuarticMapFloat(const TwoPieceQuarticCurve* curve, float* output, const float* input, int count) {
  const QuarticDouble first(curve->first);
  const QuarticDouble second(curve->second);
  MapFloatInDouble(output, input, count,
                   [&](__m128d x) { return BySplit(x, curve->split, first(x), second(x)); });
}

void PowerRampFloat(const PowerCurve* curve, float* output, double start, double step, int count) {
  if (count <= 0) return;
  FillPositions(output, count, start, step);
  PowerMapFloat(curve, output, output, count);
}

void PowerMapFloat(const PowerCurve* curve, float* output, const float* input, int count) {
  MapFloats(output, input, count, PowerFloat(*curve));
}

void TwoPiecePowerMapFloat(const TwoPiecePowerCurve* curve, float* output, const float* input, int count) {
  const PowerDouble first(curve->first);
  const PowerDouble second(curve->second);
  MapFloatInDouble(output, input, count,
                   [&](__m128d x) { return BySplit(x, curve->split, first(x), second(x)); });
}

void StairsRampFloat(const StairsCurve* curve, float* output, double start, double step, int count) {
  if (count <= 0) return;
  FillPositions(output, count, start, step);
  StairsMapFloat(curve, output, output, count);
}

void StairsMapFloat(const StairsCurve* curve, float* output, const float* input, int count) {
  MapFloats(output, input, count, StairsFloat(*curve));
}

void PulseRampFloat(const PulseCurve* curve, float* output, double start, double step, int count) {
  RampFloatInFloat(output, count, start, step, PulseFloat(*curve));
}

void PulseMapFloat(const PulseCurve* curve, float* output, const float* input, int count) {
  MapFloats(output, input, count, PulseFloat(*curve));
}

void SawtoothRampFloat(const SawtoothCurve* curve, float* output, double start, double step, int count) {
  RampFloatInFloat(output, count, start, step, SawtoothFloat(*curve));
}

void SawtoothMapFloat(const SawtoothCurve* curve, float* output, const float* input, int count) {
  MapFloats(output, input, count, SawtoothFloat(*curve));
}

void TriangleRampFloat(const TriangleCurve* curve, float* output, double start, double step, int count) {
  RampFloatInFloat(output, count, start, step, TriangleFloat(*curve));
}

void TriangleMapFloat(const TriangleCurve* curve, float* output, const float* input, int count) {
  MapFloats(output, input, count, TriangleFloat(*curve));
}

void SineRampFloat(const SineCurve* curve, float* output, double start, double step, int count) {
  if (count <= 0) return;
  FillPositions(output, count, start, step);
  SineMapFloat(curve, output, output, count);
}

void SineMapFloat(const SineCurve* curve, float* output, const float* input, int count) {
  MapFloats(output, input, count, SineFloat(*curve));
}

void QuadraticRampDouble(const QuadraticCurve* curve, double* output, double start, double step, int count) {
  RampDouble(output, count, start, step, QuadraticDouble(*curve));
}

void QuadraticMapDouble(const QuadraticCurve* curve, double* output, const double* input, int count) {
  MapDoubles(output, input, count, QuadraticDouble(*curve));
}

void RootQuadraticRampDouble(const RootQuadraticCurve* curve, double* output, double start, double step, int count) {
  RampDouble(output, count, start, step, RootQuadraticDouble(*curve));
}

void RootQuadraticMapDouble(const RootQuadraticCurve* curve, double* output, const double* input, int count) {
  MapDoubles(output, input, count, RootQuadraticDouble(*curve));
}

void CubicRampDouble(const CubicCurve* curve, double* output, double start, double step, int count) {
  RampDouble(output, count, start, step, CubicDouble(*curve));
}

void CubicMapDouble(const CubicCurve* curve, double* output, const double* input, int count) {
  MapDoubles(output, input, count, CubicDouble(*curve));
}

void QuarticRampDouble(const QuarticCurve* curve, double* output, double start, double step, int count) {
  RampDouble(output, count, start, step, QuarticDouble(*curve));
}

void QuarticMapDouble(const QuarticCurve* curve, double* output, const double* input, int count) {
  MapDoubles(output, input, count, QuarticDouble(*curve));
}

void TwoPieceQuarticMapDouble(const TwoPieceQuarticCurve* curve, double* output, const double* input, int count) {
  const QuarticDouble first(curve->first);
  const QuarticDouble second(curve->second);
  MapDoubles(output, input, count, [&](__m128d x) { return BySplit(x, curve->split, first(x), second(x)); });
}

void PowerRampDouble(const PowerCurve* curve, double* output, double start, double step, int count) {
  if (count <= 0) return;
  FillPositions(output, count, start, step);
  PowerMapDouble(curve, output, output, count);
}

void PowerMapDouble(const PowerCurve* curve, double* output, const double* input, int count) {
  MapDoubles(output, input, count, PowerDouble(*curve));
}

void TwoPiecePowerMapDouble(const TwoPiecePowerCurve* curve, double* output, const double* input, int count) {
  const PowerDouble first(curve->first);
  const PowerDouble second(curve->second);
  MapDoubles(output, input, count, [&](__m128d x) { return BySplit(x, curve->split, first(x), second(x)); });
}

void StairsRampDouble(const StairsCurve* curve, double* output, double start, double step, int count) {
  if (count <= 0) return;
  FillPositions(output, count, start, step);
  StairsMapDouble(curve, output, output, count);
}

void StairsMapDouble(const StairsCurve* curve, double* output, const double* input, int count) {
  MapDoubles(output, input, count, StairsDouble(*curve));
}

void PulseRampDouble(const PulseCurve* curve, double* output, double start, double step, int count) {
  RampDouble(output, count, start, step, PulseDouble(*curve));
}

void PulseMapDouble(const PulseCurve* curve, double* output, const double* input, int count) {
  MapDoubles(output, input, count, PulseDouble(*curve));
}

void SawtoothRampDouble(const SawtoothCurve* curve, double* output, double start, double step, int count) {
  RampDouble(output, count, start, step, SawtoothDouble(*curve));
}

void SawtoothMapDouble(const SawtoothCurve* curve, double* output, const double* input, int count) {
  MapDoubles(output, input, count, SawtoothDouble(*curve));
}

void TriangleRampDouble(const TriangleCurve* curve, double* output, double start, double step, int count) {
  RampDouble(output, count, start, step, TriangleDouble(*curve));
}

void TriangleMapDouble(const TriangleCurve* curve, double* output, const double* input, int count) {
  MapDoubles(output, input, count, TriangleDouble(*curve));
}

void SineRampDouble(const SineCurve* curve, double* output, double start, double step, int count) {
  if (count <= 0) return;
  FillPositions(output, count, start, step);
  SineMapDouble(curve, output, output, count);
}

void SineMapDouble(const SineCurve* curve, double* output, const double* input, int count) {
  MapDoubles(output, input, count, SineDouble(*curve));
}

}  // namespace sse2
