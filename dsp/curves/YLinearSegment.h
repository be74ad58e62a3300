/*
 * Evaluates the line directly in x, not in the distance from P, because the stored offset already
 * accounts for P.x. Both derivatives ignore their argument, since the slope is the same
 * everywhere.
 */
#pragma once

#include "dsp/curves/KernelSegment.h"
#include "foundation/math/CurveSegments.h"

// The straight line from P to Q: types 0 to 5 without curvature.
class YLinearSegment final : public YKernelSegment<LinearCurve, KernelSlot::LinearRampFloat, KernelSlot::LinearRampDouble,
                                                    KernelSlot::LinearMapFloat, KernelSlot::LinearMapDouble> {
 public:
  YLinearSegment(YCurvePoint p, YCurvePoint q);

  double GetValue(double x) const override { return x * Parameters.slope + Parameters.offset; }
  double GetLeftDerivative(double) const override { return Parameters.slope; }
  double GetRightDerivative(double) const override { return Parameters.slope; }
};
