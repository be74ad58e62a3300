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

// Maps a shape polynomial f(u) given for u from 0 to 1 (the five coefficients on entry; the
// offset is ignored) onto the segment from p to q: y = p.y + (q.y - p.y) f((x - p.x) / D) with
// D = max(q.x - p.x, 1e-5). Then rewrites the points in segment coordinates (p.x 0, q.x the span).
void PlaceShapeSegment(YShapeCoefficients& segment, YCurvePoint& p, YCurvePoint& q);
