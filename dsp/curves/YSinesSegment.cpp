/*
 * Derives centre, half height and angular rate: 2 waves over width 1 turn by 3π, from the trough
 * at P to a crest at Q.
 */
#include "dsp/curves/YSinesSegment.h"

#include <numbers>

#include "dsp/curves/PeriodicLevels.h"

YSinesSegment::YSinesSegment(const YControlPoint& p, const YControlPoint& q) : YKernelSegment(q.X) {
  const PeriodicLevels levels(p, q);
  const double half = (levels.to - levels.from) * 0.5;
  const double omega = (p.GetItemCount() * 2.0 * std::numbers::pi - std::numbers::pi) / (q.X - p.X);
  Parameters = SineCurve{p.X, levels.from + half, half, omega};
}
