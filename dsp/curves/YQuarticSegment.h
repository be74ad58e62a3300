#pragma once

#include "dsp/curves/KernelSegment.h"
#include "foundation/math/CurveSegments.h"

// Type 1 "Mode 2": a quartic from P to Q, bending late for c > 0 and early for c < 0.
class YQuarticSegment final
    : public YKernelSegment<QuarticCurve, KernelSlot::QuarticRampFloat, KernelSlot::QuarticRampDouble,
                            KernelSlot::QuarticMapFloat, KernelSlot::QuarticMapDouble> {
 public:
  YQuarticSegment(YCurvePoint p, YCurvePoint q, double curvature);

  // The record of the shape from p to q (widths below 1e-5 count as 1e-5).
  static QuarticCurve Compute(YCurvePoint p, YCurvePoint q, double curvature);
  // In the kernels' order of operations.
  static double Evaluate(const QuarticCurve& curve, double x) {
    const double u = x + curve.shift;
    const double u2 = u * u;
    return (curve.c1 * u + curve.c0) + u2 * ((curve.c3 * u + curve.c2) + u2 * curve.c4);
  }

  double GetValue(double x) const override { return Evaluate(Parameters, x); }
  double GetLeftDerivative(double x) const override { return Slope(x); }
  double GetRightDerivative(double x) const override { return Slope(x); }

 private:
  double Slope(double x) const {
    const double t = x + Parameters.shift;
    return Parameters.c1 + t * (2.0 * Parameters.c2 + t * (3.0 * Parameters.c3 + 4.0 * Parameters.c4 * t));
  }
};
