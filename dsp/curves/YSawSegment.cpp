/*
 * Stores teeth per unit of x as the rate: 4 teeth over width 2 give 2.
 */
#include "dsp/curves/YSawSegment.h"

#include "dsp/curves/PeriodicLevels.h"

YSawSegment::YSawSegment(const YControlPoint& p, const YControlPoint& q) : YKernelSegment(q.X) {
  const PeriodicLevels levels(p, q);
  Parameters = SawtoothCurve{p.X, levels.from, levels.to - levels.from, p.GetItemCount() / (q.X - p.X)};
}
