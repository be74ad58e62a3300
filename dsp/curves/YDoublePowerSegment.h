#pragma once

#include "dsp/curves/TwoPieceSegment.h"
#include "foundation/math/CurveSegments.h"

// Type 5 "Double 2": two superellipse halves through the middle of P and Q.
class YDoublePowerSegment final
    : public YTwoPieceSegment<TwoPiecePowerCurve, KernelSlot::PowerRampFloat, KernelSlot::PowerRampDouble,
                              KernelSlot::TwoPiecePowerMapFloat, KernelSlot::TwoPiecePowerMapDouble> {
 public:
  YDoublePowerSegment(YCurvePoint p, YCurvePoint q, double curvature);

  double GetValue(double x) const override;
};
