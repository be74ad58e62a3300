#pragma once

#include <cmath>

#include "dsp/curves/KernelSegment.h"
#include "dsp/curves/YControlPoint.h"

// Type 11 "Triangles": N - 1/2 triangles, so that a whole N ends at the end level.
class YTrianglesSegment final
    : public YKernelSegment<TriangleCurve, KernelSlot::TriangleRampFloat, KernelSlot::TriangleRampDouble,
                            KernelSlot::TriangleMapFloat, KernelSlot::TriangleMapDouble> {
 public:
  YTrianglesSegment(const YControlPoint& p, const YControlPoint& q);

  double GetValue(double x) const override {
    const double phase = (x - Parameters.origin) * Parameters.rate;
    return (1.0 - std::fabs(2.0 * (phase - std::floor(phase)) - 1.0)) * Parameters.amplitude + Parameters.base;
  }
};
