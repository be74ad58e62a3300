#include "foundation/math/CurveSegments.h"

#include <algorithm>

double ComputeCubicSegment(YCubicCoefficients& segment, YCurvePoint p0, double s0, YCurvePoint p1, double s1) {
  const double d = p1.x - p0.x;
  const double delta = p1.y - p0.y;
  // In t = x - x0: y = y0 + s0 t + q t^2 + r t^3.
  const double q = (3.0 * delta - (2.0 * s0 + s1) * d) / (d * d);
  const double r = (delta - q * d * d - s0 * d) / (d * d * d);
  const double x0 = p0.x;
  segment.a3 = r;
  segment.a2 = q - 3.0 * r * x0;
  segment.a1 = 3.0 * r * x0 * x0 - 2.0 * q * x0 + s0;
  segment.a0 = q * x0 * x0 + p0.y - (r * x0 * x0 + s0) * x0;
  return x0;
}

void PlaceShapeSegment(YShapeCoefficients& segment, YCurvePoint& p, YCurvePoint& q) {
  // A zero or reversed span would divide by zero.
  const double span = std::max(q.x - p.x, 1e-5);
  const double rise = q.y - p.y;
  segment.offset = -p.x;
  segment.c1 = rise * segment.c1 / span;
  segment.c2 = rise * segment.c2 / (span * span);
  segment.c3 = rise * segment.c3 / (span * span * span);
  segment.c4 = rise * segment.c4 / (span * span * span * span);
  segment.c0 = rise * segment.c0 + p.y;
  q.x -= p.x;
  p.x = 0.0;
}
