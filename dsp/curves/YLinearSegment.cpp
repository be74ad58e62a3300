/*
 * Solves the line through both points: (1, 2) and (3, 6) give slope 2 and offset 0.
 */
#include "dsp/curves/YLinearSegment.h"

YLinearSegment::YLinearSegment(YCurvePoint p, YCurvePoint q) : YKernelSegment(q.x) {
  Parameters.slope = (q.y - p.y) / (q.x - p.x);
  Parameters.offset = p.y - Parameters.slope * p.x;
}
