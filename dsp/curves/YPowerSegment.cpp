/*
 * Precomputes shift, scale and both exponents so that evaluation needs no division; curvature 0
 * gives exponent 1, the straight line.
 */
#include "dsp/curves/YPowerSegment.h"

#include <cmath>

YPowerSegment::YPowerSegment(YCurvePoint p, YCurvePoint q, double curvature) : YKernelSegment(q.x) {
  Parameters = Compute(p, q, std::exp(3.0 * curvature));
}

PowerCurve YPowerSegment::Compute(YCurvePoint p, YCurvePoint q, double exponent) {
  return PowerCurve{-p.x, 1.0 / (q.x - p.x), p.y, q.y - p.y, exponent, 1.0 / exponent};
}

double YPowerSegment::Evaluate(const PowerCurve& curve, double x) {
  const double w = std::pow((x + curve.shift) * curve.scale, curve.p);
  const double difference = 1.0 - w;
  // Past Q, w exceeds 1, and a fractional power of a negative difference would be NaN.
  const double v = difference > 0.0 ? difference : 0.0;
  return (1.0 - std::pow(v, curve.q)) * curve.amplitude + curve.offset;
}
