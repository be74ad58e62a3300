#pragma once

#include "dsp/curves/KernelSegment.h"
#include "foundation/math/CurveSegments.h"

// Type 0 "Mode 1": the parabola from P to Q whose slope is (1 - c) dy / h at P and (1 + c) dy / h at Q.
class YQuadraticSegment final
    : public YKernelSegment<QuadraticCurve, KernelSlot::QuadraticRampFloat, KernelSlot::QuadraticRampDouble,
                            KernelSlot::QuadraticMapFloat, KernelSlot::QuadraticMapDouble> {
 public:
  YQuadraticSegment(YCurvePoint p, YCurvePoint q, double curvature);

  double GetValue(double x) const override { return (Parameters.a * x + Parameters.b) * x + Parameters.c; }
  double GetLeftDerivative(double x) const override { return 2.0 * Parameters.a * x + Parameters.b; }
  double GetRightDerivative(double x) const override { return 2.0 * Parameters.a * x + Parameters.b; }
};
