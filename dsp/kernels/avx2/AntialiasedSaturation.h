#pragma once

// The anti-aliased saturation forms in double with fused products, one sample at a time. Only
// vector builds include this file (the AVX-512 one hands out the same routines' instances);
// everything here has internal linkage.

#include <cmath>

#include "dsp/kernels/avx2/SaturationLanes.h"
#include "dsp/saturation/YSaturator.h"

namespace avx2 {
namespace {

// The anti-aliased form's antiderivative F in u = x·K, K the float input scale at drive 1 held in
// double: the first formula for |x| ≤ 1 (and NaN), beyond it the tangent line at u = K.
template <Curve C>
struct Antiderivative;

// The cubic and quadratic forms serve the AVX-512 build; the AVX2 build hands out the SSE2 ones.
template <>
struct Antiderivative<Cubic> {
  static constexpr double K = 1.1941919f;
  static double Inner(double u) {
    const double square = u * u;
    return square * __builtin_fma(-0.05, std::fabs(u), __builtin_fma(-0.0375, square, 0.5));
  }
  static double Outer(double u) { return __builtin_fma(0.7248232177119174, std::fabs(u), -0.3139478163182484); }
};

template <>
struct Antiderivative<Quadratic> {
  static constexpr double K = 1.0;
  static double Inner(double u) {
    const double square = u * u;
    return __builtin_fma(-0.3333333333333333 * std::fabs(u), square, square);
  }
  static double Outer(double u) { return std::fabs(u) - 0.33333333333333326; }
};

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

}  // namespace
}  // namespace avx2
