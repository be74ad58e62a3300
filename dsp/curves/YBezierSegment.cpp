#include "dsp/curves/YBezierSegment.h"

#include <cmath>

#include "dsp/kernels/SimdKernelTable.h"

YBezierSegment::YBezierSegment(YCurvePoint p, YCurvePoint q, double curvatureX, double curvature)
    : YBezierSegment(p, YCurvePoint{p.x + (curvatureX * 0.5 + 0.5) * (q.x - p.x), p.y + (curvature + 1.0) * (q.y - p.y) * 0.5},
                     q) {}

YBezierSegment::YBezierSegment(YCurvePoint p0, YCurvePoint control, YCurvePoint p2) : YCurveSegment(p2.x) {
  YBezierCoefficients coefficients;
  ComputeQuadraticSegment(coefficients, p0, control, p2);
  Parameters.a = coefficients.a;
  Parameters.b = coefficients.b;
  Parameters.c = coefficients.c;
  Parameters.plain = coefficients.explicitFlag;
  Parameters.u0 = coefficients.tOffset;
  Parameters.innerOffset = coefficients.rootConstant;
  Parameters.innerScale = coefficients.rootSlope;
  Parameters.outerScale = coefficients.reciprocalSlope;
}

double YBezierSegment::GetValue(double x) const {
  double u = x;
  if (Parameters.plain == 0) {
    // The curve parameter of x; the radicand is clamped at 0 as the kernels clamp it.
    const double radicand = Parameters.innerScale * x + Parameters.innerOffset;
    u = std::sqrt(radicand > 0.0 ? radicand : 0.0) * Parameters.outerScale + Parameters.u0;
  }
  return (Parameters.a * u + Parameters.b) * u + Parameters.c;
}

namespace {

// The plain quadratic kernels read the record's leading quadratic.
template <KernelSlot PlainSlot, KernelSlot RootSlot, typename... Args>
void Run(const RootQuadraticCurve& curve, std::int32_t count, Args... args) {
  if (count <= 0) return;
  if (curve.plain != 0) {
    SimdKernelTable::Get<PlainSlot>()(&curve, args..., count);
  } else {
    SimdKernelTable::Get<RootSlot>()(&curve, args..., count);
  }
}

}  // namespace

void YBezierSegment::FillFloat(float* output, double start, double step, std::int32_t count) const {
  Run<KernelSlot::QuadraticRampFloat, KernelSlot::RootQuadraticRampFloat>(Parameters, count, output, start, step);
}

void YBezierSegment::FillDouble(double* output, double start, double step, std::int32_t count) const {
  Run<KernelSlot::QuadraticRampDouble, KernelSlot::RootQuadraticRampDouble>(Parameters, count, output, start, step);
}

void YBezierSegment::MapFloat(float* output, const float* input, std::int32_t count) const {
  Run<KernelSlot::QuadraticMapFloat, KernelSlot::RootQuadraticMapFloat>(Parameters, count, output, input);
}

void YBezierSegment::MapDouble(double* output, const double* input, std::int32_t count) const {
  Run<KernelSlot::QuadraticMapDouble, KernelSlot::RootQuadraticMapDouble>(Parameters, count, output, input);
}
