/*
 * Bends positions from 0 to 1 around their middle and back, singly or over a block in place.
 */
#include "modulation/parameters/YBipolarSquareFormat.h"

#include <cmath>

double YBipolarSquareFormat::FromCurve(double x) const {
  const double a = 2.0 * x - 1.0;
  // For x = 0.75, a = 0.5 and the result is 0.625; x = 0.25 mirrors it to 0.375, because a · |a|
  // keeps the sign that a plain square would lose.
  return 0.5 + 0.5 * a * std::fabs(a);
}

double YBipolarSquareFormat::ToCurve(double v) const {
  const double a = 2.0 * v - 1.0;
  return 0.5 + 0.5 * std::copysign(std::sqrt(std::fabs(a)), a);
}

void YBipolarSquareFormat::FromCurveBlock(double* values, std::int32_t count) const {
  for (std::int32_t i = 0; i < count; ++i) values[i] = FromCurve(values[i]);
}

void YBipolarSquareFormat::FromCurveBlockFloat(float* values, std::int32_t count) const {
  for (std::int32_t i = 0; i < count; ++i) values[i] = static_cast<float>(FromCurve(values[i]));
}

double ParsePercentToNormalized(const YString& text) { return StringToDouble(text) * 0.005 + 0.5; }
