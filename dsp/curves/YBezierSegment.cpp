#include "dsp/curves/YBezierSegment.h"

#include <cmath>

#include "dsp/kernels/SimdKernelTable.h"

YBezierSegment::YBezierSegment(YCurvePoint p, YCurvePoint q, double curvatureX, double curvature)
    : YBezierSegment(p, YCurvePoint{p.x + (curvatureX * 0.5 + 0.5) * (q.x - p.x), p.y + (curvature + 1.0) * (q.y - p.y) * 0.5},
                     q) {}

YBezierSegment::YBezierSegment(YCurvePoint p0, YCurvePoint control, YCurvePoint p2) : YCurveSegment(p2.x) {
  // y = a t^2 + b t + c in the curve parameter t; the t of a given x is a root of
  // g t^2 + 2 (x1 - x0) t + (x0 - x) = 0, t = (x0 - x1) / g + sqrt(x1^2 - x0 x2 + g x) / g.
  const double a = p0.y - 2.0 * control.y + p2.y;
  const double b = 2.0 * (control.y - p0.y);
  const double g = p0.x - 2.0 * control.x + p2.x;
  if (std::fabs(g) >= 1e-10) {
    Parameters.a = a;
    Parameters.b = b;
    Parameters.c = p0.y;
    Parameters.plain = 0;
    Parameters.u0 = (p0.x - control.x) / g;
    Parameters.innerOffset = control.x * control.x - p0.x * p2.x;
    Parameters.innerScale = g;
    Parameters.outerScale = 1.0 / g;
    return;
  }
  // x is linear in t, t = (x - x0) f: y is a plain quadratic in x (all three x equal give
  // infinite coefficients).
  const double f = 1.0 / (p2.x - p0.x);
  const double plainA = f * f * a;
  Parameters.a = plainA;
  Parameters.b = -2.0 * p0.x * plainA + f * b;
  Parameters.c = p0.y + plainA * p0.x * p0.x - f * b * p0.x;
  Parameters.plain = 1;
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
