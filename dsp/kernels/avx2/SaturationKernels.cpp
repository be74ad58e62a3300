// AVX2 body of the saturation-kernel selector and the block kernels it hands out for every curve
// kind: the clip, fold, knee and knee-fold forms eight samples at a time, the last 0 to 7 through
// masked loads and stores, so a sample's value does not depend on where a block ends. The
// anti-aliased forms go one sample at a time by nature: those of the rational, tanh, rational-tanh
// and atan curves are here, in double with fused products; the sine, cubic and quadratic ones
// are the SSE2 build's kernels.
//
// The arithmetic is the SSE2 groups' operation for operation, but for the sine series in double,
// whose products are fused with their sums (a float sample rounds it as the SSE2 one but for a
// difference far below a float's last bit); the quotients, from a reciprocal estimate and one
// fused Newton step; and tanh and atan, inline lanes where the SSE2 groups call the library per
// lane (a few float steps apart).

#include <immintrin.h>

#include <cmath>

#include "dsp/kernels/avx2/Avx2Kernels.h"
#include "dsp/kernels/avx2/Avx2Lanes.h"
#include "dsp/kernels/avx2/TanhAtanLanes.h"
#include "dsp/kernels/sse2/Sse2Kernels.h"
#include "dsp/saturation/YSaturator.h"

namespace avx2 {

namespace {

// Within this magnitude the sine comes from its series to u^15 in double.
constexpr float SineSeriesReach = 1.6f;
constexpr double SineSeriesTerms[7] = {1.6059043836821613e-10, -2.505210838544172e-08, 2.7557319223985893e-06,
                                       -0.0001984126984126984, 0.008333333333333333, -0.16666666666666666, 1.0};
constexpr double SineSeriesHighest = -7.647163731819816e-13;

inline __m256d SineSeriesLanes(__m256d u) {
  const __m256d u2 = _mm256_mul_pd(u, u);
  __m256d p = _mm256_set1_pd(SineSeriesHighest);
  for (int k = 0; k < 6; ++k) p = _mm256_fmadd_pd(p, u2, _mm256_set1_pd(SineSeriesTerms[k]));
  return _mm256_mul_pd(u, _mm256_fmadd_pd(u2, p, _mm256_set1_pd(1.0)));
}

// One lane of the series, operation for operation; beyond its reach the library's sine.
inline float SineOne(float u) {
  if (!(std::fabs(u) <= SineSeriesReach)) return std::sin(u);
  const double v = u;
  const double u2 = v * v;
  double p = SineSeriesHighest;
  for (int k = 0; k < 6; ++k) p = __builtin_fma(p, u2, SineSeriesTerms[k]);
  return static_cast<float>(v * __builtin_fma(u2, p, 1.0));
}

inline __m256 SineLanes(__m256 u) {
  if (_mm256_movemask_ps(_mm256_cmp_ps(Abs(u), _mm256_set1_ps(SineSeriesReach), _CMP_GT_OQ)) != 0) {
    alignas(32) float lanes[8];
    _mm256_store_ps(lanes, u);
    for (float& lane : lanes) lane = SineOne(lane);
    return _mm256_load_ps(lanes);
  }
  return FloatsFromDoubles(SineSeriesLanes(LowDoubles(u)), SineSeriesLanes(HighDoubles(u)));
}

enum Curve { Sine, Cubic, Quadratic, Rational, Tanh, RationalTanh, Atan };

// The curve at the magnitudes t, times the output scale.
template <Curve C>
inline __m256 ShapeLanes(__m256 t, __m256 drive, __m256 scale) {
  const __m256 u = _mm256_mul_ps(t, drive);
  __m256 c;
  if constexpr (C == Rational) {
    // t / (1 + u²) has no output scale.
    return EstimatedQuotient(t, _mm256_fmadd_ps(u, u, _mm256_set1_ps(1.0f)));
  } else if constexpr (C == Tanh) {
    c = TanhLanes(u);
  } else if constexpr (C == Atan) {
    c = AtanLanes(u);
  } else if constexpr (C == RationalTanh) {
    const __m256 square = _mm256_mul_ps(u, u);
    const __m256 n = _mm256_mul_ps(u, _mm256_add_ps(square, _mm256_set1_ps(27.0f)));
    c = EstimatedQuotient(n, _mm256_fmadd_ps(_mm256_set1_ps(9.0f), square, _mm256_set1_ps(27.0f)));
  } else if constexpr (C == Sine) {
    c = SineLanes(u);
  } else if constexpr (C == Cubic) {
    const __m256 square = _mm256_mul_ps(_mm256_mul_ps(_mm256_set1_ps(0.15f), u), u);
    c = _mm256_sub_ps(_mm256_sub_ps(u, square), _mm256_mul_ps(square, u));
  } else {
    const __m256 v = _mm256_sub_ps(u, _mm256_set1_ps(1.0f));
    c = _mm256_sub_ps(_mm256_set1_ps(1.0f), _mm256_mul_ps(v, v));
  }
  return _mm256_mul_ps(c, scale);
}

// The triangle fold of the lanes above 1, limited at 2^24 (from where every float is an even
// integer, which folds to 0) before the integer part is taken; a NaN lane stays NaN.
inline __m256 FoldLanes(__m256 a) {
  const __m256 limited = _mm256_min_ps(a, _mm256_set1_ps(16777216.0f));
  const __m256i n = _mm256_cvttps_epi32(limited);
  const __m256 f = _mm256_sub_ps(limited, _mm256_cvtepi32_ps(n));
  const __m256 odd = _mm256_castsi256_ps(_mm256_slli_epi32(n, 31));
  const __m256 folded = _mm256_blendv_ps(f, _mm256_sub_ps(_mm256_set1_ps(1.0f), f), odd);
  return Select(_mm256_cmp_ps(a, _mm256_set1_ps(1.0f), _CMP_GT_OQ), folded, a);
}

struct Fields {
  explicit Fields(const YSaturator& s)
      : gain(_mm256_set1_ps(s.gain)),
        top(_mm256_set1_ps(s.top)),
        drive(_mm256_set1_ps(s.driveFactor)),
        scale(_mm256_set1_ps(s.scale)),
        amount(_mm256_set1_ps(s.amount)),
        foldScale(_mm256_set1_ps(s.limitedDrive)),
        headroom(_mm256_set1_ps(1.0f - s.amount)) {}
  __m256 gain, top, drive, scale, amount, foldScale, headroom;
};

enum Variant { Clip, Fold, Knee, KneeFold };

template <Curve C, Variant V>
inline __m256 MagnitudeLanes(const Fields& k, __m256 a) {
  const __m256 one = _mm256_set1_ps(1.0f);
  if constexpr (V == Clip) {
    // A lane from 1 on takes the top value, so its curve is taken at 1 (a NaN lane stays NaN).
    const __m256 curve = _mm256_mul_ps(ShapeLanes<C>(_mm256_min_ps(one, a), k.drive, k.scale), k.gain);
    return Select(_mm256_cmp_ps(a, one, _CMP_GE_OQ), k.top, curve);
  } else if constexpr (V == Fold) {
    return _mm256_mul_ps(ShapeLanes<C>(FoldLanes(a), k.drive, k.scale), k.gain);
  } else {
    const __m256 linear = _mm256_mul_ps(a, k.gain);
    __m256 r = _mm256_sub_ps(a, k.amount);
    if constexpr (V == KneeFold) {
      const __m256 folded = _mm256_mul_ps(FoldLanes(_mm256_mul_ps(r, k.foldScale)), k.headroom);
      r = Select(_mm256_cmp_ps(a, one, _CMP_GT_OQ), folded, r);
    } else {
      // A lane from 1 on takes the top value: its curve is taken within the knee's reach.
      r = _mm256_min_ps(r, k.headroom);
    }
    // A lane below the amount never reaches the curve with a negative r.
    const __m256 below = _mm256_cmp_ps(a, k.amount, _CMP_NGE_UQ);
    r = _mm256_andnot_ps(below, r);
    __m256 curve = _mm256_mul_ps(_mm256_add_ps(ShapeLanes<C>(r, k.drive, k.scale), k.amount), k.gain);
    if constexpr (V == Knee) curve = Select(_mm256_cmp_ps(a, one, _CMP_GE_OQ), k.top, curve);
    return Select(below, linear, curve);
  }
}

template <Curve C, Variant V, bool EvenTerm>
void Groups(const YSaturator& s, const float* input, float* output, int count) {
  const Fields k(s);
  const __m256 mix = _mm256_set1_ps(s.mix);
  const __m256 keep = _mm256_set1_ps(1.0f - s.mix);
  const __m256 weight = _mm256_set1_ps(s.evenFactor);
  MapEights(output, input, count, [&](__m256 x) {
    const __m256 m = MagnitudeLanes<C, V>(k, Abs(x));
    const __m256 negative = _mm256_cmp_ps(x, _mm256_setzero_ps(), _CMP_LT_OQ);
    const __m256 y = _mm256_xor_ps(m, _mm256_and_ps(negative, _mm256_set1_ps(-0.0f)));
    __m256 shaped = y;
    if constexpr (EvenTerm) {
      const __m256 e = _mm256_min_ps(Abs(y), Abs(_mm256_sub_ps(y, x)));
      shaped = _mm256_add_ps(y, _mm256_mul_ps(weight, _mm256_mul_ps(e, e)));
    }
    return _mm256_add_ps(_mm256_mul_ps(x, keep), _mm256_mul_ps(shaped, mix));
  });
}

template <Curve C, Variant V>
void Saturate(const YSaturator* s, YSaturatorState*, const float* input, float* output, int count) {
  // The even-harmonic term is left out altogether at a weight of 1e-8 or less.
  if (static_cast<double>(s->evenFactor) > 1e-8) {
    Groups<C, V, true>(*s, input, output, count);
  } else {
    Groups<C, V, false>(*s, input, output, count);
  }
}

template <Curve C>
constexpr SaturationKernel* Forms[4] = {&Saturate<C, Clip>, &Saturate<C, Fold>, &Saturate<C, Knee>,
                                        &Saturate<C, KneeFold>};

// The forms of each curve kind 0 to 6; kinds 7 and 8 fold the curves of 1 and 6.
constexpr SaturationKernel* const* CurveForms[7] = {Forms<Sine>,     Forms<Cubic>,        Forms<Quadratic>, Forms<Rational>,
                                                    Forms<Tanh>,     Forms<RationalTanh>, Forms<Atan>};

// The anti-aliased form's antiderivative F in u = x·K, K the float input scale at drive 1 held in
// double: the first formula for |x| ≤ 1 (and NaN), beyond it the tangent line at u = K.
template <Curve C>
struct Antiderivative;

template <>
struct Antiderivative<Rational> {
  static constexpr double K = 1.0;
  static double Inner(double u) { return 0.5 * std::log(__builtin_fma(u, u, 1.0)); }
  static double Outer(double u) { return __builtin_fma(0.5, std::fabs(u), -0.15342640972002736); }
};

template <>
struct Antiderivative<Tanh> {
  static constexpr double K = 3.1415927f;
  static double Inner(double u) { return std::log(std::cosh(std::fabs(u))); }
  static double Outer(double u) { return __builtin_fma(0.9962720768713459, std::fabs(u), -0.67956986341752); }
};

template <>
struct Antiderivative<RationalTanh> {
  static constexpr double K = 3.0f;
  static double Inner(double u) {
    const double square = __builtin_fma(0.05555555555555555 * u, u, -4.394449155);
    return __builtin_fma(1.3333333333333333, std::log(__builtin_fma(9.0 * u, u, 27.0)), square);
  }
  static double Outer(double u) { return std::fabs(u) - 0.651607518834374; }
};

template <>
struct Antiderivative<Atan> {
  static constexpr double K = 6.2831855f;
  static double Inner(double u) {
    const double a = std::fabs(u);
    return __builtin_fma(a, std::atan(a), -0.5 * std::log(__builtin_fma(u, u, 1.0)));
  }
  static double Outer(double u) { return __builtin_fma(1.4129651408262138, std::fabs(u), -1.850384493846918); }
};

// The mean of the curve over each step from the previous scaled input, as the difference quotient
// of F; a step of 1e-10 or less repeats the last quotient. The state stays in registers for the
// block and is written back at its end; the even term is always formed.
template <Curve C>
void SaturateAntialiased(const YSaturator* s, YSaturatorState* state, const float* input, float* output, int count) {
  if (count <= 0) return;
  const float gain = s->gain;
  const float mix = s->mix;
  const float weight = s->evenFactor;
  double previousInput = state->previousInput;
  double previousF = state->previousAntiderivative;
  double slope = state->previousValue;
  for (int i = 0; i < count; ++i) {
    const float x = input[i];
    const double u = static_cast<double>(x) * Antiderivative<C>::K;
    const double f = std::fabs(x) > 1.0f ? Antiderivative<C>::Outer(u) : Antiderivative<C>::Inner(u);
    const double step = u - previousInput;
    if (std::fabs(step) > 1e-10) slope = (f - previousF) / step;
    previousInput = u;
    previousF = f;
    const float y = static_cast<float>(slope) * gain;
    const float d = y - x;
    const float e = std::fmin(std::fabs(y), std::fabs(d));
    output[i] = __builtin_fmaf(mix, __builtin_fmaf(weight * e, e, d), x);
  }
  state->previousInput = previousInput;
  state->previousAntiderivative = previousF;
  state->previousValue = slope;
}

// Kinds 3 to 6 by their curve; the others are the SSE2 build's.
constexpr SaturationKernel* AntialiasedForms[7] = {nullptr,
                                                   nullptr,
                                                   nullptr,
                                                   &SaturateAntialiased<Rational>,
                                                   &SaturateAntialiased<Tanh>,
                                                   &SaturateAntialiased<RationalTanh>,
                                                   &SaturateAntialiased<Atan>};

}  // namespace

SaturationKernel* SaturationKernelSelector(bool antiAliased, bool driven, bool folded, int kind) {
  if (kind < 0 || kind > 8) return nullptr;
  const int curve = kind == 7 ? 1 : kind == 8 ? 6 : kind;
  if (antiAliased) {
    SaturationKernel* const own = AntialiasedForms[curve];
    return own != nullptr ? own : sse2::SaturationKernelSelector(true, driven, folded, kind);
  }
  return CurveForms[curve][(driven ? 2 : 0) + (folded ? 1 : 0)];
}

}  // namespace avx2
