// SSE2 body of the saturation-kernel selector and the block kernels it hands out: for each curve
// kind 0 to 6 the clip, fold, knee and knee-fold forms in groups of four samples, and the
// anti-aliased form one sample at a time.

#include <emmintrin.h>

#include "dsp/kernels/sse2/Sse2Kernels.h"
#include "dsp/kernels/sse2/Sse2Lanes.h"
#include "dsp/saturation/SaturatorCurves.h"

namespace sse2 {

namespace {

using namespace saturation;

// SineSeries on four lanes, operation for operation.
inline __m128 SineSeriesLanes(__m128 u) {
  const __m128 u2 = _mm_mul_ps(u, u);
  __m128 p = _mm_set1_ps(1.6059044e-10f);
  p = _mm_sub_ps(_mm_mul_ps(p, u2), _mm_set1_ps(2.5052108e-08f));
  p = _mm_add_ps(_mm_mul_ps(p, u2), _mm_set1_ps(2.7557319e-06f));
  p = _mm_sub_ps(_mm_mul_ps(p, u2), _mm_set1_ps(0.0001984127f));
  p = _mm_add_ps(_mm_mul_ps(p, u2), _mm_set1_ps(0.008333334f));
  p = _mm_sub_ps(_mm_mul_ps(p, u2), _mm_set1_ps(0.16666667f));
  return _mm_mul_ps(u, _mm_add_ps(_mm_set1_ps(1.0f), _mm_mul_ps(u2, p)));
}

// SineCurve::Value on four lanes: the series while every lane lies within its reach (a NaN lane
// stays NaN through it), else lane by lane. InReach: the caller knows every lane lies within it.
template <bool InReach>
inline __m128 SineLanes(__m128 u) {
  if constexpr (!InReach) {
    const __m128 magnitude = _mm_andnot_ps(_mm_set1_ps(-0.0f), u);
    if (_mm_movemask_ps(_mm_cmpgt_ps(magnitude, _mm_set1_ps(kSineSeriesReach))) != 0) {
      return PerLane(u, [](float lane) { return saturation::SineCurve::Value(lane); });
    }
  }
  return SineSeriesLanes(u);
}

// The curve on four magnitudes at once, each lane exactly the per-sample value: the sine by its
// series, the other transcendental curves by the single-precision function per lane. InReach: every
// magnitude times the drive lies within the sine series' reach.
template <class Curve, bool InReach = false>
inline __m128 ShapeLanes(__m128 t, __m128 drive, __m128 scale) {
  if constexpr (std::is_same_v<Curve, RationalCurve>) {
    const __m128 u = _mm_mul_ps(t, drive);
    return RefinedDivide(t, _mm_add_ps(_mm_set1_ps(1.0f), _mm_mul_ps(u, u)));
  } else {
    const __m128 u = _mm_mul_ps(t, drive);
    __m128 c;
    if constexpr (std::is_same_v<Curve, PolynomialCurve>) {
      const __m128 k = _mm_set1_ps(0.15f);
      const __m128 square = _mm_mul_ps(_mm_mul_ps(k, u), u);
      c = _mm_sub_ps(_mm_sub_ps(u, square), _mm_mul_ps(square, u));
    } else if constexpr (std::is_same_v<Curve, ParabolaCurve>) {
      const __m128 v = _mm_sub_ps(u, _mm_set1_ps(1.0f));
      c = _mm_sub_ps(_mm_set1_ps(1.0f), _mm_mul_ps(v, v));
    } else if constexpr (std::is_same_v<Curve, RationalTanhCurve>) {
      const __m128 square = _mm_mul_ps(u, u);
      const __m128 n = _mm_mul_ps(u, _mm_add_ps(square, _mm_set1_ps(27.0f)));
      const __m128 d = _mm_add_ps(_mm_mul_ps(_mm_mul_ps(_mm_set1_ps(9.0f), u), u), _mm_set1_ps(27.0f));
      c = RefinedDivide(n, d);
    } else if constexpr (std::is_same_v<Curve, saturation::SineCurve>) {
      c = SineLanes<InReach>(u);
    } else {
      c = PerLane(u, [](float lane) { return Curve::Value(lane); });
    }
    return _mm_mul_ps(c, scale);
  }
}

// The triangle fold of the lanes above 1. Every float from 2^24 on is an even integer, which
// folds to 0, so the lanes are limited there before the integer part is taken: no lane is
// converted to an integer out of range (and a NaN lane becomes 2^24 too, its output stays NaN).
inline __m128 FoldLanes(__m128 a) {
  const __m128 limited = _mm_min_ps(a, _mm_set1_ps(16777216.0f));
  const __m128i n = _mm_cvttps_epi32(limited);
  const __m128 f = _mm_sub_ps(limited, _mm_cvtepi32_ps(n));
  const __m128 odd = _mm_castsi128_ps(_mm_cmpeq_epi32(_mm_and_si128(n, _mm_set1_epi32(1)), _mm_set1_epi32(1)));
  const __m128 folded = Select(odd, _mm_sub_ps(_mm_set1_ps(1.0f), f), f);
  return Select(_mm_cmpgt_ps(a, _mm_set1_ps(1.0f)), folded, a);
}

struct Fields {
  explicit Fields(const YSaturator& s)
      : gain(_mm_set1_ps(s.gain)),
        top(_mm_set1_ps(s.top)),
        drive(_mm_set1_ps(s.driveFactor)),
        scale(_mm_set1_ps(s.scale)),
        amount(_mm_set1_ps(s.amount)),
        foldScale(_mm_set1_ps(s.limitedDrive)),
        headroom(_mm_set1_ps(1.0f - s.amount)) {}
  __m128 gain, top, drive, scale, amount, foldScale, headroom;
};

enum Variant { Clip, FoldVariant, Knee, KneeFold };

template <class Curve, Variant V, bool InReach>
inline __m128 MagnitudeLanes(const Fields& k, __m128 a) {
  const __m128 one = _mm_set1_ps(1.0f);
  if constexpr (V == Clip) {
    // A lane from 1 on takes the top value, so its curve is taken at 1 (a NaN lane stays NaN):
    // lanes beyond the curve's reach would send the sine lane by lane.
    const __m128 curve = _mm_mul_ps(ShapeLanes<Curve, InReach>(_mm_min_ps(one, a), k.drive, k.scale), k.gain);
    return Select(_mm_cmpge_ps(a, one), k.top, curve);
  } else if constexpr (V == FoldVariant) {
    return _mm_mul_ps(ShapeLanes<Curve, InReach>(FoldLanes(a), k.drive, k.scale), k.gain);
  } else {
    const __m128 linear = _mm_mul_ps(a, k.gain);
    __m128 r = _mm_sub_ps(a, k.amount);
    if constexpr (V == KneeFold) {
      const __m128 folded = _mm_mul_ps(FoldLanes(_mm_mul_ps(r, k.foldScale)), k.headroom);
      r = Select(_mm_cmpgt_ps(a, one), folded, r);
    } else {
      // A lane from 1 on takes the top value: its curve is taken within the knee's reach, so a loud
      // lane does not send the sine lane by lane (a NaN lane takes the linear part below).
      r = _mm_min_ps(r, k.headroom);
    }
    // A lane below the amount never reaches the curve with a negative r.
    const __m128 below = _mm_cmpnge_ps(a, k.amount);
    r = _mm_andnot_ps(below, r);
    __m128 curve = _mm_mul_ps(_mm_add_ps(ShapeLanes<Curve, InReach>(r, k.drive, k.scale), k.amount), k.gain);
    if constexpr (V == Knee) curve = Select(_mm_cmpge_ps(a, one), k.top, curve);
    return Select(below, linear, curve);
  }
}

template <class Curve, Variant V>
inline float MagnitudeOne(const YSaturator& s, float a) {
  if constexpr (V == Clip) return ClipMagnitude<Curve>(s, a);
  if constexpr (V == FoldVariant) return FoldMagnitude<Curve>(s, a);
  if constexpr (V == Knee) return KneeMagnitude<Curve>(s, a);
  return KneeFoldMagnitude<Curve>(s, a);
}

// The output of four samples: the shaped magnitudes with the signs of x, blended with x.
template <class Curve, Variant V, bool EvenTerm, bool InReach>
inline __m128 GroupLanes(const Fields& k, __m128 mix, __m128 keep, __m128 weight, __m128 x) {
  const __m128 m = MagnitudeLanes<Curve, V, InReach>(k, Abs(x));
  const __m128 negative = _mm_cmplt_ps(x, _mm_setzero_ps());
  const __m128 y = _mm_xor_ps(m, _mm_and_ps(negative, _mm_set1_ps(-0.0f)));
  __m128 shaped = y;
  if constexpr (EvenTerm) {
    const __m128 e = _mm_min_ps(Abs(y), Abs(_mm_sub_ps(y, x)));
    shaped = _mm_add_ps(y, _mm_mul_ps(weight, _mm_mul_ps(e, e)));
  }
  return _mm_add_ps(_mm_mul_ps(x, keep), _mm_mul_ps(shaped, mix));
}

template <class Curve, Variant V, bool EvenTerm, bool InReach>
void Groups(const YSaturator& s, const float* input, float* output, int count) {
  const Fields k(s);
  const __m128 mix = _mm_set1_ps(s.mix);
  const __m128 keep = _mm_set1_ps(1.0f - s.mix);
  const __m128 weight = _mm_set1_ps(s.evenFactor);
  const auto lanes = [&](__m128 x) { return GroupLanes<Curve, V, EvenTerm, InReach>(k, mix, keep, weight, x); };
  int i = 0;
  // Two groups a step: each group's curve is a long chain of dependent products, which the
  // other's fills. All eight are loaded before any is stored, so output may be input.
  for (; i + 8 <= count; i += 8) {
    const __m128 first = lanes(_mm_loadu_ps(input + i));
    const __m128 second = lanes(_mm_loadu_ps(input + i + 4));
    _mm_storeu_ps(output + i, first);
    _mm_storeu_ps(output + i + 4, second);
  }
  for (; i + 4 <= count; i += 4) _mm_storeu_ps(output + i, lanes(_mm_loadu_ps(input + i)));
  for (; i < count; ++i) {
    const float x = input[i];
    output[i] = Output(s, x, MagnitudeOne<Curve, V>(s, std::fabs(x)), EvenTerm);
  }
}

template <class Curve, Variant V, bool InReach>
void SaturateWith(const YSaturator* s, const float* input, float* output, int count) {
  if (WithEvenTerm(*s)) {
    Groups<Curve, V, true, InReach>(*s, input, output, count);
  } else {
    Groups<Curve, V, false, InReach>(*s, input, output, count);
  }
}

// The curve's input lies within ±1, in the knees within ± the headroom (below 0 for an amount above
// 1): when that times the drive lies within the series' reach, no sine lane can leave it, and the
// groups skip the look.
template <class Curve, Variant V>
void Saturate(const YSaturator* s, YSaturatorState*, const float* input, float* output, int count) {
  const float largest = V == Knee || V == KneeFold ? std::fabs(1.0f - s->amount) : 1.0f;
  if (std::is_same_v<Curve, saturation::SineCurve> && largest * std::fabs(s->driveFactor) <= kSineSeriesReach) {
    SaturateWith<Curve, V, true>(s, input, output, count);
  } else {
    SaturateWith<Curve, V, false>(s, input, output, count);
  }
}

// Each sample depends on the one before, so the samples go one at a time; the state lives in
// registers for the block and is written back at its end.
template <class Curve>
void SaturateAntialiased(const YSaturator* s, YSaturatorState* state, const float* input, float* output, int count) {
  if (count <= 0) return;
  YSaturatorState local = *state;
  for (int i = 0; i < count; ++i) output[i] = AntiAliasedSample<Curve>(s, &local, input[i]);
  *state = local;
}

template <class Curve>
struct Kernels {
  static constexpr SaturationKernel* forms[FormCount] = {&SaturateAntialiased<Curve>, &Saturate<Curve, Clip>,
                                                         &Saturate<Curve, FoldVariant>, &Saturate<Curve, Knee>,
                                                         &Saturate<Curve, KneeFold>};
};

constexpr SaturationKernel* const* KernelGroups[GroupCount] = {
    Kernels<saturation::SineCurve>::forms,     Kernels<PolynomialCurve>::forms,   Kernels<ParabolaCurve>::forms,
    Kernels<RationalCurve>::forms, Kernels<TanhCurve>::forms,         Kernels<RationalTanhCurve>::forms,
    Kernels<AtanCurve>::forms};

}  // namespace

SaturationKernel* SaturationKernelSelector(bool antiAliased, bool driven, bool folded, int kind) {
  if (kind < 0 || kind > 8) return nullptr;
  return KernelGroups[GroupOfKind(kind)][FormOf(antiAliased, driven, folded)];
}

}  // namespace sse2
