#pragma once

#include "dsp/curves/YCurveSegment.h"
#include "dsp/kernels/CurveRecords.h"
#include "foundation/math/CurveSegments.h"

// A quadratic Bezier curve: type 3 "Free 1" and the smoothing pieces of mode 0. When x is linear in
// the curve parameter it is a plain quadratic in x (the record's plain flag).
class YBezierSegment final : public YCurveSegment {
 public:
  // Type 3: the control point lies at (P.x + (cx / 2 + 1/2) h, P.y + (c + 1) dy / 2).
  YBezierSegment(YCurvePoint p, YCurvePoint q, double curvatureX, double curvature);
  // From p0 through the control point to p2.
  YBezierSegment(YCurvePoint p0, YCurvePoint control, YCurvePoint p2);

  double GetValue(double x) const override;
  void FillFloat(float* output, double start, double step, std::int32_t count) const override;
  void FillDouble(double* output, double start, double step, std::int32_t count) const override;
  void MapFloat(float* output, const float* input, std::int32_t count) const override;
  void MapDouble(double* output, const double* input, std::int32_t count) const override;

  RootQuadraticCurve Parameters{};
};
