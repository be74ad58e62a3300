/*
 * Expands the parabola into powers of x: (0, 0) to (2, 4) with curvature 0.5 gives a = 0.5, b = 1,
 * c = 0.
 */
#include "dsp/curves/YQuadraticSegment.h"

YQuadraticSegment::YQuadraticSegment(YCurvePoint p, YCurvePoint q, double curvature) : YKernelSegment(q.x) {
  const double h = q.x - p.x;
  const double dy = q.y - p.y;
  const double s0 = (1.0 - curvature) * dy / h;
  const double a = (dy - s0 * h) / (h * h);
  Parameters.a = a;
  Parameters.b = s0 - 2.0 * a * p.x;
  Parameters.c = p.y - (s0 - a * p.x) * p.x;
}
