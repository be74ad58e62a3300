#pragma once

#include "dsp/curves/KernelSegment.h"
#include "dsp/curves/YControlPoint.h"
#include "foundation/math/Rounding.h"

// Type 9 "Pulses": N pulses between P.y and Q.y, starting with Q.y when the curvature is positive.
class YPulsesSegment final : public YKernelSegment<PulseCurve, KernelSlot::PulseRampFloat, KernelSlot::PulseRampDouble,
                                                    KernelSlot::PulseMapFloat, KernelSlot::PulseMapDouble> {
 public:
  YPulsesSegment(const YControlPoint& p, const YControlPoint& q);

  // The first level on even half periods.
  double GetValue(double x) const override {
    return Parameters.levels[TruncateToInt32((x - Parameters.origin) * Parameters.rate) & 1];
  }
  double GetLeftDerivative(double) const override { return 0.0; }
  double GetRightDerivative(double) const override { return 0.0; }

  double HalfWidth;
};
