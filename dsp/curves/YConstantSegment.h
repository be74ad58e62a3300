#pragma once

#include "dsp/curves/YCurveSegment.h"

// One value: the runs before the first and after the last point, flat and zero-width pieces.
class YConstantSegment final : public YCurveSegment {
 public:
  YConstantSegment(double end, double value) : YCurveSegment(end), Value(value) {}

  double GetValue(double) const override { return Value; }
  void FillFloat(float* output, double start, double step, std::int32_t count) const override;
  void FillDouble(double* output, double start, double step, std::int32_t count) const override;
  void MapFloat(float* output, const float* input, std::int32_t count) const override;
  void MapDouble(double* output, const double* input, std::int32_t count) const override;
  double GetLeftDerivative(double) const override { return 0.0; }
  double GetRightDerivative(double) const override { return 0.0; }

  double Value;
};
