/*
 * Divides by scaling with the ratio of the divisor's smaller part to its larger one, which avoids
 * squaring either. All checks precede the first write to the dividend.
 */
#include "dsp/primitives/ComplexDivide.h"

#include <cmath>

#include "foundation/system/YException.h"

namespace {

// An ordered comparison, so NaN counts as zero too.
bool NonZero(double x) { return x < 0.0 || x > 0.0; }

[[noreturn]] void RaiseDivisionByZero() { throw YException("Complex division by zero."); }

}  // namespace

double* ComplexDivide(double* dividend, const double* divisor) {
  const double a = dividend[0];
  const double b = dividend[1];
  const double c = divisor[0];
  const double d = divisor[1];
  if (std::fabs(c) <= std::fabs(d)) {
    if (!NonZero(d)) RaiseDivisionByZero();
    // For (1 + 2i) / (3 + 4i), r is 0.75 and the denominator 6.25, giving 0.44 + 0.08i.
    const double r = c / d;
    const double denominator = c * r + d;
    if (!NonZero(denominator)) RaiseDivisionByZero();
    dividend[0] = (a * r + b) / denominator;
    dividend[1] = (b * r - a) / denominator;
  } else {
    if (!NonZero(c)) RaiseDivisionByZero();
    const double r = d / c;
    const double denominator = d * r + c;
    // Catches a NaN in d, which passes the test on c.
    if (!NonZero(denominator)) RaiseDivisionByZero();
    dividend[0] = (b * r + a) / denominator;
    dividend[1] = (b - a * r) / denominator;
  }
  return dividend;
}
