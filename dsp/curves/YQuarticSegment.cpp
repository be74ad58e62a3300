#include "dsp/curves/YQuarticSegment.h"

YQuarticSegment::YQuarticSegment(YCurvePoint p, YCurvePoint q, double curvature) : YKernelSegment(q.x) {
  Parameters = Compute(p, q, curvature);
}

QuarticCurve YQuarticSegment::Compute(YCurvePoint p, YCurvePoint q, double curvature) {
  // The shape on s from 0 to 1, k1 s + k2 s^2 + k3 s^3 + k4 s^4, placed onto the segment.
  YShapeCoefficients shape;
  if (curvature > 0.0) {
    shape.c1 = 1.0 - curvature;
    shape.c4 = curvature;
  } else {
    shape.c1 = 1.0 - 3.0 * curvature;
    shape.c2 = 6.0 * curvature;
    shape.c3 = -4.0 * curvature;
    shape.c4 = curvature;
  }
  PlaceShapeSegment(shape, p, q);
  return QuarticCurve{shape.offset, shape.c4, shape.c3, shape.c2, shape.c1, shape.c0};
}
