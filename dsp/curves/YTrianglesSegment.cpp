/*
 * Sets the rate half a period short: 2 triangles over width 3 reach phase 1.5, a peak, at Q.
 */
#include "dsp/curves/YTrianglesSegment.h"

#include "dsp/curves/PeriodicLevels.h"

YTrianglesSegment::YTrianglesSegment(const YControlPoint& p, const YControlPoint& q) : YKernelSegment(q.X) {
  const PeriodicLevels levels(p, q);
  Parameters = TriangleCurve{p.X, levels.from, levels.to - levels.from, (p.GetItemCount() - 0.5) / (q.X - p.X)};
}
