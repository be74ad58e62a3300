#pragma once

#include <cmath>

#include "dsp/curves/KernelSegment.h"
#include "dsp/curves/YControlPoint.h"

// Type 12 "Sines": N - 1/2 waves about the middle level, starting at the start level.
class YSinesSegment final : public YKernelSegment<SineCurve, KernelSlot::SineRampFloat, KernelSlot::SineRampDouble,
                                                   KernelSlot::SineMapFloat, KernelSlot::SineMapDouble> {
 public:
  YSinesSegment(const YControlPoint& p, const YControlPoint& q);

  double GetValue(double x) const override {
    return std::sin((x - Parameters.origin) * Parameters.rate - 1.5707963267948966) * Parameters.amplitude +
           Parameters.base;
  }
};
