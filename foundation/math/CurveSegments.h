#pragma once

#include <cstdint>

// Polynomial coefficients of one curve segment, so that shape rendering and the envelope editor
// evaluate a point with a few multiplications.

struct YCurvePoint {
  double x = 0.0;
  double y = 0.0;
};

// y = a3 x^3 + a2 x^2 + a1 x + a0, in absolute x.
struct YCubicCoefficients {
  double a3 = 0.0;
  double a2 = 0.0;
  double a1 = 0.0;
  double a0 = 0.0;
};

// A quadratic Bezier segment. With the explicit flag set, y = a x^2 + b x + c directly. Otherwise
// y = a t^2 + b t + c in the curve parameter t, and the t of a given x is a root of
// g t^2 + 2 (x1 - x0) t + (x0 - x) = 0: t = tOffset +- sqrt(rootConstant + g x) / g, with
// g = rootSlope and 1 / g = reciprocalSlope (which root applies is the caller's choice).
struct YBezierCoefficients {
  double a = 0.0;
  double b = 0.0;
  double c = 0.0;
  std::int32_t explicitFlag = 0;
  double tOffset = 0.0;
  double rootConstant = 0.0;
  double rootSlope = 0.0;
  double reciprocalSlope = 0.0;
};

// y = c4 u^4 + c3 u^3 + c2 u^2 + c1 u + c0 with u = x + offset.
struct YShapeCoefficients {
  double offset = 0.0;
  double c4 = 0.0;
  double c3 = 0.0;
  double c2 = 0.0;
  double c1 = 0.0;
  double c0 = 0.0;
};

// The cubic through p0 with slope s0 and p1 with slope s1 (Hermite), expanded in absolute x;
// returns p0.x. The points must differ in x: equal x gives infinite or NaN coefficients.
double ComputeCubicSegment(YCubicCoefficients& segment, YCurvePoint p0, double s0, YCurvePoint p1, double s1);

// The quadratic Bezier curve from p0 to p2 with control point p1. When x is (nearly) linear in
// the curve parameter, y is stored as an explicit quadratic in x (all three x equal give infinite
// coefficients).
void ComputeQuadraticSegment(YBezierCoefficients& segment, YCurvePoint p0, YCurvePoint p1, YCurvePoint p2);

// Maps a shape polynomial f(u) given for u from 0 to 1 (the five coefficients on entry; the
// offset is ignored) onto the segment from p to q: y = p.y + (q.y - p.y) f((x - p.x) / D) with
// D = max(q.x - p.x, 1e-5). Then rewrites the points in segment coordinates (p.x 0, q.x the span).
void PlaceShapeSegment(YShapeCoefficients& segment, YCurvePoint& p, YCurvePoint& q);
