#pragma once

#include "dsp/curves/TwoPieceSegment.h"
#include "foundation/math/CurveSegments.h"

// Type 4 "Double 1": two quartic halves, point-symmetric about the middle of P and Q.
class YDoubleQuarticSegment final
    : public YTwoPieceSegment<TwoPieceQuarticCurve, KernelSlot::QuarticRampFloat, KernelSlot::QuarticRampDouble,
                              KernelSlot::TwoPieceQuarticMapFloat, KernelSlot::TwoPieceQuarticMapDouble> {
 public:
  YDoubleQuarticSegment(YCurvePoint p, YCurvePoint q, double curvature);

  double GetValue(double x) const override;
};
