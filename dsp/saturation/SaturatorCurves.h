#pragma once

#include <cmath>

#include "dsp/saturation/YSaturator.h"

// The saturator's curves and the three forms that shape a sample with them (plain, knee,
// anti-aliased), shared by the saturator's own functions and the block kernels of each
// instruction-set build. A curve f is applied to the scaled magnitude and the sign is restored;
// Kd and Ks are the factors of the drive and of the scale.
namespace saturation {
// Internal linkage on purpose: every build compiles its own copy.
namespace {

// Shaping of t (a magnitude below 1) with drive D and scale S: f(t × D) × S.
template <class Curve>
inline float ScaledShape(float t, float drive, float scale) {
  return Curve::Value(t * drive) * scale;
}

// Beyond the curve's range (|x| > 1) the anti-aliased forms continue the antiderivative along the
// tangent, so their output holds the curve's top value.
template <class Curve>
inline double OuterAntiderivative(double magnitude) {
  const double edge = Curve::Kd;
  return Curve::Antiderivative(edge) + Curve::Value(edge) * (magnitude - edge);
}

struct SineCurve {
  static constexpr float Kd = 1.5707964f;
  static constexpr float Ks = 0.63661975f;
  static float Value(float u) { return std::sin(u); }
  static double Value(double u) { return std::sin(u); }
  static double Antiderivative(double v) { return 1.0 - std::cos(v); }
  static float Shape(float t, float drive, float scale) { return ScaledShape<SineCurve>(t, drive, scale); }
  static double Outer(double magnitude) { return magnitude - 0.5707963267948966; }  // |v| − (π/2 − 1)
};

// u − 0.15u² − 0.15u³; Kd is where it peaks, Ks its reciprocal.
struct PolynomialCurve {
  static constexpr float Kd = 1.1941919f;
  static constexpr float Ks = 0.83738637f;
  template <typename T>
  static T Value(T u) {
    return u - static_cast<T>(0.15) * u * u - static_cast<T>(0.15) * u * u * u;
  }
  static double Antiderivative(double v) {
    return (0.5 - 0.05 * std::fabs(v) - 0.0375 * v * v) * v * v;
  }
  static float Shape(float t, float drive, float scale) { return ScaledShape<PolynomialCurve>(t, drive, scale); }
  static double Outer(double magnitude) { return OuterAntiderivative<PolynomialCurve>(magnitude); }
};

// 1 − (u − 1)²
struct ParabolaCurve {
  static constexpr float Kd = 1.0f;
  static constexpr float Ks = 0.5f;
  template <typename T>
  static T Value(T u) {
    return static_cast<T>(1) - (u - static_cast<T>(1)) * (u - static_cast<T>(1));
  }
  static double Antiderivative(double v) { return v * v - std::fabs(v) * v * v / 3.0; }
  static float Shape(float t, float drive, float scale) { return ScaledShape<ParabolaCurve>(t, drive, scale); }
  static double Outer(double magnitude) { return OuterAntiderivative<ParabolaCurve>(magnitude); }
};

// t / (1 + (D·t)²): the drive sits inside, and the curve carries its own scale.
struct RationalCurve {
  static constexpr float Kd = 1.0f;
  static constexpr float Ks = 1.0f;
  template <typename T>
  static T Value(T u) {
    return u / (static_cast<T>(1) + u * u);
  }
  static double Antiderivative(double v) { return 0.5 * std::log1p(v * v); }
  static float Shape(float t, float drive, float) { return t / (1.0f + (drive * t) * (drive * t)); }
  static double Outer(double magnitude) { return OuterAntiderivative<RationalCurve>(magnitude); }
};

struct TanhCurve {
  static constexpr float Kd = 3.1415927f;
  static constexpr float Ks = 0.31830987f;
  static float Value(float u) { return std::tanh(u); }
  static double Value(double u) { return std::tanh(u); }
  static double Antiderivative(double v) { return std::log(std::cosh(v)); }
  static float Shape(float t, float drive, float scale) { return ScaledShape<TanhCurve>(t, drive, scale); }
  static double Outer(double magnitude) { return OuterAntiderivative<TanhCurve>(magnitude); }
};

// u × (u² + 27) / (9u² + 27), a rational stand-in for tanh that reaches 1 at u = 3.
struct RationalTanhCurve {
  static constexpr float Kd = 3.0f;
  static constexpr float Ks = 0.33333334f;
  template <typename T>
  static T Value(T u) {
    return u * (u * u + static_cast<T>(27)) / (static_cast<T>(9) * u * u + static_cast<T>(27));
  }
  // f = (u + 24u / (u² + 3)) / 9.
  static double Antiderivative(double v) { return (0.5 * v * v + 12.0 * std::log1p(v * v / 3.0)) / 9.0; }
  static float Shape(float t, float drive, float scale) { return ScaledShape<RationalTanhCurve>(t, drive, scale); }
  static double Outer(double magnitude) { return OuterAntiderivative<RationalTanhCurve>(magnitude); }
};

struct AtanCurve {
  static constexpr float Kd = 6.2831855f;
  static constexpr float Ks = 0.15915494f;
  static float Value(float u) { return std::atan(u); }
  static double Value(double u) { return std::atan(u); }
  static double Antiderivative(double v) { return v * std::atan(v) - 0.5 * std::log1p(v * v); }
  static float Shape(float t, float drive, float scale) { return ScaledShape<AtanCurve>(t, drive, scale); }
  static double Outer(double magnitude) { return OuterAntiderivative<AtanCurve>(magnitude); }
};

// Blends the shaped magnitude y, given the sign of x, with the input: the even term vanishes where
// the curve is linear.
inline float Output(const YSaturator& s, float x, float y) {
  const float shaped = std::copysign(std::fabs(y), x);
  const float difference = shaped - x;
  const float even = std::fmin(std::fabs(difference), std::fabs(y));
  return x + s.mix * (difference + s.evenFactor * even * even);
}

// Above 1 the plain and knee forms hold the top value, or fold the input back into the curve.
template <class Curve, bool Folded>
inline float Beyond(const YSaturator& s, float magnitude) {
  if constexpr (Folded) {
    return Curve::Shape(1.0f - (magnitude - std::floor(magnitude)), s.driveFactor, s.scale) * s.gain;
  } else {
    return s.top;
  }
}

template <class Curve, bool Folded>
float PlainSample(const YSaturator* s, YSaturatorState*, float x) {
  const float a = std::fabs(x);
  const float y = a >= 1.0f ? Beyond<Curve, Folded>(*s, a) : Curve::Shape(a, s->driveFactor, s->scale) * s->gain;
  return Output(*s, x, y);
}

// Linear below the amount, the curve from there to 1.
template <class Curve, bool Folded>
float KneeSample(const YSaturator* s, YSaturatorState*, float x) {
  const float a = std::fabs(x);
  float y;
  if (a < s->amount) {
    y = a * s->gain;
  } else if (a >= 1.0f) {
    y = Beyond<Curve, Folded>(*s, a);
  } else {
    y = (Curve::Shape(a - s->amount, s->driveFactor, s->scale) + s->amount) * s->gain;
  }
  return Output(*s, x, y);
}

// The difference quotient of the antiderivative between the previous and the current scaled
// input, formed in double: the curve averaged over the step, which keeps aliasing down.
template <class Curve>
float AntiAliasedSample(const YSaturator* s, YSaturatorState* state, float x) {
  const double v = static_cast<double>(x) * static_cast<double>(Curve::Kd);
  const double antiderivative = std::fabs(x) <= 1.0f ? Curve::Antiderivative(v) : Curve::Outer(std::fabs(v));
  const double step = v - state->previousInput;
  const double value =
      std::fabs(step) > 1e-10 ? (antiderivative - state->previousAntiderivative) / step : state->previousValue;
  state->previousInput = v;
  state->previousAntiderivative = antiderivative;
  state->previousValue = value;
  return Output(*s, x, static_cast<float>(value * static_cast<double>(s->gain)));
}

template <YSaturator::SampleFunction* Sample>
void Block(const YSaturator* s, YSaturatorState* state, const float* input, float* output, int count) {
  for (int i = 0; i < count; ++i) output[i] = Sample(s, state, input[i]);
}

// The five forms of a curve in the order the kernel selector numbers them.
enum Form { AntiAliasedForm, PlainForm, PlainFoldedForm, KneeForm, KneeFoldedForm, FormCount };

inline int FormOf(bool antiAliased, bool driven, bool folded) {
  return antiAliased ? AntiAliasedForm : PlainForm + (driven ? 2 : 0) + (folded ? 1 : 0);
}

template <class Curve>
struct CurveForms {
  static constexpr YSaturator::SampleFunction* samples[FormCount] = {
      &AntiAliasedSample<Curve>, &PlainSample<Curve, false>, &PlainSample<Curve, true>, &KneeSample<Curve, false>,
      &KneeSample<Curve, true>};
  static constexpr SaturationKernel* blocks[FormCount] = {
      &Block<samples[0]>, &Block<samples[1]>, &Block<samples[2]>, &Block<samples[3]>, &Block<samples[4]>};
};

// One group per curve kind 0 to 6; kinds 7 and 8 fold the curves of 1 and 6.
constexpr int GroupCount = 7;

inline int GroupOfKind(int kind) { return kind == 7 ? 1 : kind == 8 ? 6 : kind; }

constexpr YSaturator::SampleFunction* const* SampleGroups[GroupCount] = {
    CurveForms<SineCurve>::samples,     CurveForms<PolynomialCurve>::samples,   CurveForms<ParabolaCurve>::samples,
    CurveForms<RationalCurve>::samples, CurveForms<TanhCurve>::samples,         CurveForms<RationalTanhCurve>::samples,
    CurveForms<AtanCurve>::samples};

constexpr SaturationKernel* const* BlockGroups[GroupCount] = {
    CurveForms<SineCurve>::blocks,     CurveForms<PolynomialCurve>::blocks,   CurveForms<ParabolaCurve>::blocks,
    CurveForms<RationalCurve>::blocks, CurveForms<TanhCurve>::blocks,         CurveForms<RationalTanhCurve>::blocks,
    CurveForms<AtanCurve>::blocks};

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

// The plain curve at a magnitude t, as Setup measures its ceiling.
using ShapeFunction = float(float t, float drive, float scale);
constexpr ShapeFunction* GroupShapes[GroupCount] = {
    &SineCurve::Shape, &PolynomialCurve::Shape,   &ParabolaCurve::Shape, &RationalCurve::Shape,
    &TanhCurve::Shape, &RationalTanhCurve::Shape, &AtanCurve::Shape};

}  // namespace
}  // namespace saturation
