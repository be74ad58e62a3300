#pragma once

#include "dsp/curves/KernelSegment.h"
#include "foundation/math/CurveSegments.h"

// The cubic Hermite piece from p0 with slope s0 to p1 with slope s1: types 6 and 7 and smoothing.
class YCubicSegment final : public YKernelSegment<CubicCurve, KernelSlot::CubicRampFloat, KernelSlot::CubicRampDouble,
                                                   KernelSlot::CubicMapFloat, KernelSlot::CubicMapDouble> {
 public:
  YCubicSegment(YCurvePoint p0, double s0, YCurvePoint p1, double s1);

  double GetValue(double x) const override {
    return ((Parameters.a * x + Parameters.b) * x + Parameters.c) * x + Parameters.d;
  }
  double GetLeftDerivative(double x) const override { return Slope(x); }
  double GetRightDerivative(double x) const override { return Slope(x); }

 private:
  double Slope(double x) const { return 3.0 * Parameters.a * x * x + 2.0 * Parameters.b * x + Parameters.c; }
};
