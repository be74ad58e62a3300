#include "dsp/filters/StateVariableForm.h"

#include <cmath>

// With the denominator 1 + a1·z⁻¹ + a2·z⁻² (a1 = −c1, a2 = −c2), the trapezoidal filter of
// integrator gain g and damping k has
//   g² = (1 + a1 + a2) / (1 − a1 + a2),   g·k = 2·(1 − a2) / (1 − a1 + a2),
// both positive exactly when both poles lie inside the unit circle. The numerator is then the mix
// m0·x + m1·band + m2·low, with m0 the response at the Nyquist frequency.
bool MakeStateVariableForm(const YFilterSectionDesign& section, StateVariableForm& form) {
  const double b0 = section.b0;
  const double b1 = section.b1;
  const double b2 = section.b2;
  const double c1 = section.c1;
  const double c2 = section.c2;
  if (!std::isfinite(b0) || !std::isfinite(b1) || !std::isfinite(b2) || !std::isfinite(c1) || !std::isfinite(c2)) {
    return false;
  }
  const double atNyquist = 1.0 + c1 - c2;
  const double atZero = 1.0 - c1 - c2;
  if (!(atNyquist > 0.0) || !(atZero > 0.0) || !(c2 > -1.0)) return false;
  const double gSquared = atZero / atNyquist;
  const double g = std::sqrt(gSquared);
  const double gk = 2.0 * (1.0 + c2) / atNyquist;
  const double m0 = (b0 - b1 + b2) / atNyquist;
  const double m1 = (2.0 * (b0 - b2) / atNyquist - m0 * gk) / g;
  const double m2 = (2.0 * b1 / atNyquist - m0 * (gSquared - 1.0)) / gSquared;
  if (!std::isfinite(m1) || !std::isfinite(m2)) return false;
  // One sample of the filter: v1 = a1·band + a2·(x − low), v2 = low + a2·band + a3·(x − low),
  // band' = 2·v1 − band, low' = 2·v2 − low, y = m0·x + m1·v1 + m2·v2.
  const double a1 = 1.0 / (1.0 + gSquared + gk);
  const double a2 = g * a1;
  const double a3 = g * a2;
  form.transition[0][0] = 2.0 * a1 - 1.0;
  form.transition[0][1] = -2.0 * a2;
  form.transition[1][0] = 2.0 * a2;
  form.transition[1][1] = 1.0 - 2.0 * a3;
  form.input[0] = 2.0 * a2;
  form.input[1] = 2.0 * a3;
  form.output[0] = m1 * a1 + m2 * a2;
  form.output[1] = m2 * (1.0 - a3) - m1 * a2;
  // m0 + m1·a2 + m2·a3 in exact arithmetic; b0 itself rounds least.
  form.direct = b0;
  form.g = g;
  form.k = gk / g;
  return true;
}
