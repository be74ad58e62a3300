#pragma once

#include "dsp/curves/KernelSegment.h"
#include "foundation/math/CurveSegments.h"

// Type 2 "Mode 3": a superellipse quadrant from P to Q with the exponent p = exp(3 c).
class YPowerSegment final : public YKernelSegment<PowerCurve, KernelSlot::PowerRampFloat, KernelSlot::PowerRampDouble,
                                                   KernelSlot::PowerMapFloat, KernelSlot::PowerMapDouble> {
 public:
  YPowerSegment(YCurvePoint p, YCurvePoint q, double curvature);

  // The record from p to q with the exponent.
  static PowerCurve Compute(YCurvePoint p, YCurvePoint q, double exponent);
  // As the kernels compute it: only the difference is clamped at 0 (a NaN difference too), the
  // base of the inner power is not.
  static double Evaluate(const PowerCurve& curve, double x);

  double GetValue(double x) const override { return Evaluate(Parameters, x); }
};
