/*
 * Splits the segment into two half periods per pulse: 4 pulses over width 2 give HalfWidth 0.25
 * and rate 4.
 */
#include "dsp/curves/YPulsesSegment.h"

YPulsesSegment::YPulsesSegment(const YControlPoint& p, const YControlPoint& q) : YKernelSegment(q.X) {
  const bool raised = p.Curvature > 1e-10;
  HalfWidth = (q.X - p.X) / (2.0 * p.GetItemCount());
  Parameters = PulseCurve{p.X, {raised ? q.Y : p.Y, raised ? p.Y : q.Y}, 1.0 / HalfWidth};
}
