/*
 * Divides width and height by the item count: 4 steps from 0 to 1 end on 0.75.
 */
#include "dsp/curves/YStairsSegment.h"

YStairsSegment::YStairsSegment(const YControlPoint& p, const YControlPoint& q) : YKernelSegment(q.X) {
  const double share = 1.0 / p.GetItemCount();
  Width = (q.X - p.X) * share;
  Parameters = StairsCurve{p.X, p.Y, 1.0 / Width, (q.Y - p.Y) * share};
}
