#pragma once

#include "dsp/curves/YControlPoint.h"

// The level range of the saw, triangle and sine segments: from P.y towards Q.y, or from Q.y towards
// P.y when the curvature is negative.
struct PeriodicLevels {
  explicit PeriodicLevels(const YControlPoint& p, const YControlPoint& q) {
    const bool falling = p.Curvature < -1e-10;
    from = falling ? q.Y : p.Y;
    to = falling ? p.Y : q.Y;
  }
  double from;
  double to;
};
