#pragma once

#include <cmath>
#include <type_traits>

#include "dsp/saturation/YSaturator.h"

// The saturator's curves and the per-sample forms that shape a sample with them, shared by the
// saturator's own functions and by the block kernels of each instruction-set build, whose groups
// of samples compute the same values. A curve c works on a magnitude t with the input scale D and
// the output scale S; the sign is restored afterwards.
namespace saturation {
// Internal linkage on purpose: every build compiles its own copy.
namespace {

// Each curve also carries the anti-aliased form's constant K (the input scale at drive 1: the
// float Kd, held in double) and its antiderivative F in u = x × K: Inner for |x| ≤ 1, Outer, the
// tangent line at u = K, beyond.
// sin u for |u| ≤ 1.6 (the curve's reach Kd and a little more) from its series to u^13 in float:
// within three steps of a float of the sine, 1.4e-6 dB (the test holds the bound). The SSE2
// lanes evaluate the same polynomial in the same order, so each lane gets exactly the per-sample
// value, four samples a step where a series in double took two; the AVX2 lanes fuse its products
// with their sums.
constexpr float kSineSeriesReach = 1.6f;
inline float SineSeries(float u) {
  const float u2 = u * u;
  float p = 1.6059044e-10f;
  p = p * u2 - 2.5052108e-08f;
  p = p * u2 + 2.7557319e-06f;
  p = p * u2 - 0.0001984127f;
  p = p * u2 + 0.008333334f;
  p = p * u2 - 0.16666667f;
  return u * (1.0f + u2 * p);
}

struct SineCurve {
  static constexpr float Kd = 1.5707964f;
  static constexpr float Ks = 0.63661975f;
  static constexpr double K = Kd;
  static float Value(float u) {
    return std::fabs(u) <= kSineSeriesReach ? SineSeries(u) : std::sin(u);
  }
  static double Inner(double u) { return 1.0 - std::cos(u); }
  static double Outer(double u) { return std::fabs(u) - 0.5707963267948966; }
};

// u − 0.15u² − 0.15u³; Kd is where it peaks, the root of 1 − 0.3u − 0.45u².
struct PolynomialCurve {
  static constexpr float Kd = 1.1941919f;
  static constexpr float Ks = 0.83738637f;
  static constexpr double K = Kd;
  static float Value(float u) { return u - 0.15f * u * u - 0.15f * u * u * u; }
  static double Inner(double u) { return u * u * (0.5 - 0.05 * std::fabs(u) - 0.0375 * u * u); }
  static double Outer(double u) { return 0.7248232177119174 * std::fabs(u) - 0.3139478163182484; }
};

// 1 − (u − 1)²
struct ParabolaCurve {
  static constexpr float Kd = 1.0f;
  static constexpr float Ks = 0.5f;
  static constexpr double K = Kd;
  static float Value(float u) { return 1.0f - (u - 1.0f) * (u - 1.0f); }
  static double Inner(double u) { return u * u - 0.3333333333333333 * std::fabs(u) * u * u; }
  static double Outer(double u) { return std::fabs(u) - 0.33333333333333326; }
};

// t / (1 + (D·t)²): the input scale only inside the square, and no output scale.
struct RationalCurve {
  static constexpr float Kd = 1.0f;
  static constexpr float Ks = 1.0f;
  static constexpr double K = Kd;
  static double Inner(double u) { return 0.5 * std::log(u * u + 1.0); }
  static double Outer(double u) { return 0.5 * std::fabs(u) - 0.15342640972002736; }
};

struct TanhCurve {
  static constexpr float Kd = 3.1415927f;
  static constexpr float Ks = 0.31830987f;
  static constexpr double K = Kd;
  static float Value(float u) { return std::tanh(u); }
  static double Inner(double u) { return std::log(std::cosh(std::fabs(u))); }
  static double Outer(double u) { return 0.9962720768713459 * std::fabs(u) - 0.67956986341752; }
};

// u × (u² + 27) / (9u² + 27), a rational stand-in for tanh that reaches 1 at u = 3.
struct RationalTanhCurve {
  static constexpr float Kd = 3.0f;
  static constexpr float Ks = 0.33333334f;
  static constexpr double K = Kd;
  static float Value(float u) { return u * (u * u + 27.0f) / (9.0f * u * u + 27.0f); }
  static double Inner(double u) {
    return 0.05555555555555555 * u * u - 4.394449155 + 1.3333333333333333 * std::log(9.0 * u * u + 27.0);
  }
  static double Outer(double u) { return std::fabs(u) - 0.651607518834374; }
};

struct AtanCurve {
  static constexpr float Kd = 6.2831855f;
  static constexpr float Ks = 0.15915494f;
  static constexpr double K = Kd;
  static float Value(float u) { return std::atan(u); }
  static double Inner(double u) {
    const double a = std::fabs(u);
    return a * std::atan(a) - 0.5 * std::log(u * u + 1.0);
  }
  static double Outer(double u) { return 1.4129651408262138 * std::fabs(u) - 1.850384493846918; }
};

// c(t): the curve at the magnitude t.
template <class Curve>
inline float Shape(float t, float drive, float scale) {
  if constexpr (std::is_same_v<Curve, RationalCurve>) {
    return t / (1.0f + (t * drive) * (t * drive));
  } else {
    return Curve::Value(t * drive) * scale;
  }
}

// The triangle fold of a magnitude above 1: 1 at every odd integer, 0 at every even one. The
// integer part is taken in float and its parity in double, so no magnitude, however large, is
// converted to an integer type.
inline float Fold(float a) {
  const float n = std::floor(a);
  const float f = a - n;
  return std::fmod(static_cast<double>(n), 2.0) != 0.0 ? 1.0f - f : f;
}

// The even-harmonic term is left out altogether at a weight of 1e-8 or less.
inline bool WithEvenTerm(const YSaturator& s) { return static_cast<double>(s.evenFactor) > 1e-8; }

// The common output stage: the shaped magnitude m takes the sign of x (a NaN x counts as
// positive), and the output blends it with the input, plus the even-harmonic term.
inline float Output(const YSaturator& s, float x, float m, bool evenTerm) {
  const float y = x < 0.0f ? -m : m;
  const float d = y - x;
  if (!evenTerm) return x + s.mix * d;
  const float e = std::fmin(std::fabs(y), std::fabs(d));
  return x + s.mix * (d + s.evenFactor * e * e);
}

// The four shaped magnitudes of a = |x|.
template <class Curve>
inline float ClipMagnitude(const YSaturator& s, float a) {
  return a >= 1.0f ? s.top : Shape<Curve>(a, s.driveFactor, s.scale) * s.gain;
}

template <class Curve>
inline float FoldMagnitude(const YSaturator& s, float a) {
  return Shape<Curve>(a > 1.0f ? Fold(a) : a, s.driveFactor, s.scale) * s.gain;
}

// Linear below the amount (and for NaN), the curve from there to 1, the clip level above.
template <class Curve>
inline float KneeMagnitude(const YSaturator& s, float a) {
  if (!(a >= s.amount)) return a * s.gain;
  if (a >= 1.0f) return s.top;
  return (Shape<Curve>(a - s.amount, s.driveFactor, s.scale) + s.amount) * s.gain;
}

// Above 1 the part above the amount is folded back into the range from the amount to 1.
template <class Curve>
inline float KneeFoldMagnitude(const YSaturator& s, float a) {
  if (!(a >= s.amount)) return a * s.gain;
  float r = a - s.amount;
  if (a > 1.0f) r = Fold(r * s.limitedDrive) * (1.0f - s.amount);
  return (Shape<Curve>(r, s.driveFactor, s.scale) + s.amount) * s.gain;
}

template <class Curve, float (*Magnitude)(const YSaturator&, float)>
float PlainSample(const YSaturator* s, YSaturatorState*, float x) {
  return Output(*s, x, Magnitude(*s, std::fabs(x)), WithEvenTerm(*s));
}

// The mean of the curve over the step from the previous scaled input to this one, as the
// difference quotient of its antiderivative in double; a step of 1e-10 or less repeats the last
// value. The even-harmonic term is always formed here.
template <class Curve>
float AntiAliasedSample(const YSaturator* s, YSaturatorState* state, float x) {
  const double u = static_cast<double>(x) * Curve::K;
  const double f = std::fabs(x) > 1.0f ? Curve::Outer(u) : Curve::Inner(u);
  const double step = u - state->previousInput;
  const double v = std::fabs(step) > 1e-10 ? (f - state->previousAntiderivative) / step : state->previousValue;
  state->previousInput = u;
  state->previousAntiderivative = f;
  state->previousValue = v;
  const float y = static_cast<float>(v) * s->gain;
  const float d = y - x;
  const float e = std::fmin(std::fabs(y), std::fabs(d));
  return x + s->mix * (d + s->evenFactor * e * e);
}

// The five forms of a curve in the order the kernel selector numbers them.
enum Form { AntiAliasedForm, PlainForm, PlainFoldedForm, KneeForm, KneeFoldedForm, FormCount };

inline int FormOf(bool antiAliased, bool driven, bool folded) {
  return antiAliased ? AntiAliasedForm : PlainForm + (driven ? 2 : 0) + (folded ? 1 : 0);
}

template <class Curve>
struct CurveForms {
  static constexpr YSaturator::SampleFunction* samples[FormCount] = {
      &AntiAliasedSample<Curve>, &PlainSample<Curve, &ClipMagnitude<Curve>>, &PlainSample<Curve, &FoldMagnitude<Curve>>,
      &PlainSample<Curve, &KneeMagnitude<Curve>>, &PlainSample<Curve, &KneeFoldMagnitude<Curve>>};
};

// One group per curve kind 0 to 6; kinds 7 and 8 fold the curves of 1 and 6.
constexpr int GroupCount = 7;

inline int GroupOfKind(int kind) { return kind == 7 ? 1 : kind == 8 ? 6 : kind; }

constexpr YSaturator::SampleFunction* const* SampleGroups[GroupCount] = {
    CurveForms<SineCurve>::samples,     CurveForms<PolynomialCurve>::samples,   CurveForms<ParabolaCurve>::samples,
    CurveForms<RationalCurve>::samples, CurveForms<TanhCurve>::samples,         CurveForms<RationalTanhCurve>::samples,
    CurveForms<AtanCurve>::samples};

// Kd and Ks of a group.
struct CurveFactors {
  float drive;
  float scale;
};
constexpr CurveFactors GroupFactors[GroupCount] = {
    {SineCurve::Kd, SineCurve::Ks},         {PolynomialCurve::Kd, PolynomialCurve::Ks},
    {ParabolaCurve::Kd, ParabolaCurve::Ks}, {RationalCurve::Kd, RationalCurve::Ks},
    {TanhCurve::Kd, TanhCurve::Ks},         {RationalTanhCurve::Kd, RationalTanhCurve::Ks},
    {AtanCurve::Kd, AtanCurve::Ks}};

// The plain curve at a magnitude t, as Setup measures its end value.
using ShapeFunction = float(float t, float drive, float scale);
constexpr ShapeFunction* GroupShapes[GroupCount] = {
    &Shape<SineCurve>, &Shape<PolynomialCurve>,   &Shape<ParabolaCurve>, &Shape<RationalCurve>,
    &Shape<TanhCurve>, &Shape<RationalTanhCurve>, &Shape<AtanCurve>};

}  // namespace
}  // namespace saturation
