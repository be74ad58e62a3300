// The Bezier segment's record against the curve evaluated directly at its parameter.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "dsp/curves/YBezierSegment.h"

namespace {

YCurvePoint Bezier(YCurvePoint p0, YCurvePoint p1, YCurvePoint p2, double t) {
  const double u = 1.0 - t;
  return {u * u * p0.x + 2.0 * u * t * p1.x + t * t * p2.x, u * u * p0.y + 2.0 * u * t * p1.y + t * t * p2.y};
}

TEST(YBezierSegment, StoresAPlainQuadraticWhenXIsLinear) {
  const RootQuadraticCurve unit = YBezierSegment({0.0, 0.0}, {0.5, 1.0}, {1.0, 0.0}).Parameters;
  EXPECT_EQ(unit.plain, 1);
  EXPECT_DOUBLE_EQ(unit.a, -2.0);
  EXPECT_DOUBLE_EQ(unit.b, 2.0);
  EXPECT_DOUBLE_EQ(unit.c, 0.0);
  // Off the origin and with another scale, y of x still follows the curve.
  const YCurvePoint p0{2.0, 1.0}, p1{3.5, -2.0}, p2{5.0, 4.0};
  const RootQuadraticCurve segment = YBezierSegment(p0, p1, p2).Parameters;
  ASSERT_EQ(segment.plain, 1);
  for (double t = 0.0; t <= 1.0; t += 0.125) {
    const YCurvePoint point = Bezier(p0, p1, p2, t);
    EXPECT_NEAR((segment.a * point.x + segment.b) * point.x + segment.c, point.y, 1e-12) << t;
  }
}

TEST(YBezierSegment, StoresTheParameterRootWhenXIsCurved) {
  const YCurvePoint p0{0.0, 1.0}, p1{2.0, 3.0}, p2{3.0, -1.0};
  const RootQuadraticCurve segment = YBezierSegment(p0, p1, p2).Parameters;
  ASSERT_EQ(segment.plain, 0);
  EXPECT_DOUBLE_EQ(segment.innerScale, -1.0);
  EXPECT_DOUBLE_EQ(segment.outerScale, -1.0);
  for (double t = 0.0; t <= 1.0; t += 0.125) {
    const YCurvePoint point = Bezier(p0, p1, p2, t);
    EXPECT_NEAR((segment.a * t + segment.b) * t + segment.c, point.y, 1e-12) << t;
    // One of the two roots is the parameter the point was made with.
    const double root = std::sqrt(std::max(0.0, segment.innerOffset + segment.innerScale * point.x)) * segment.outerScale;
    const double nearer = std::min(std::fabs(segment.u0 + root - t), std::fabs(segment.u0 - root - t));
    EXPECT_NEAR(nearer, 0.0, 1e-6) << t;
  }
}

}  // namespace
