#pragma once

#include <cmath>

#include "dsp/curves/KernelSegment.h"
#include "dsp/curves/YControlPoint.h"

// Type 10 "Saw": N teeth, each rising from the start level towards the end level.
class YSawSegment final : public YKernelSegment<SawtoothCurve, KernelSlot::SawtoothRampFloat, KernelSlot::SawtoothRampDouble,
                                                 KernelSlot::SawtoothMapFloat, KernelSlot::SawtoothMapDouble> {
 public:
  YSawSegment(const YControlPoint& p, const YControlPoint& q);

  double GetValue(double x) const override {
    const double phase = (x - Parameters.origin) * Parameters.rate;
    return (phase - std::floor(phase)) * Parameters.amplitude + Parameters.base;
  }
};
