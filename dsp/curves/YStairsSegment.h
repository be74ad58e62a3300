#pragma once

#include "dsp/curves/KernelSegment.h"
#include "dsp/curves/YControlPoint.h"
#include "foundation/math/Rounding.h"

// Type 8 "Stairs": N steps of equal height from P.y towards Q.y, which the segment never reaches.
class YStairsSegment final : public YKernelSegment<StairsCurve, KernelSlot::StairsRampFloat, KernelSlot::StairsRampDouble,
                                                    KernelSlot::StairsMapFloat, KernelSlot::StairsMapDouble> {
 public:
  YStairsSegment(const YControlPoint& p, const YControlPoint& q);

  double GetValue(double x) const override {
    return TruncateToInt32((x - Parameters.origin) * Parameters.rate) * Parameters.height + Parameters.base;
  }
  double GetLeftDerivative(double) const override { return 0.0; }
  double GetRightDerivative(double) const override { return 0.0; }

  double Width;
};
