/*
 * Checks fitted curve segments by evaluating their coefficients and comparing the results with the
 * requested points and slopes. Cubic coefficients are evaluated in absolute x, while the quartic
 * ones need the segment's offset added first, so the two evaluators are not interchangeable.
 * Placing a shape rewrites the segment and both points in place, which is why those tests pass
 * mutable locals and inspect them afterwards.
 */
#include "foundation/math/CurveSegments.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

double Cubic(const YCubicCoefficients& s, double x) { return ((s.a3 * x + s.a2) * x + s.a1) * x + s.a0; }
double CubicSlope(const YCubicCoefficients& s, double x) { return (3.0 * s.a3 * x + 2.0 * s.a2) * x + s.a1; }

TEST(ComputeCubicSegment, GivesTheSmoothStep) {
  YCubicCoefficients segment;
  EXPECT_EQ(ComputeCubicSegment(segment, {0.0, 0.0}, 0.0, {1.0, 1.0}, 0.0), 0.0);
  EXPECT_DOUBLE_EQ(segment.a3, -2.0);
  EXPECT_DOUBLE_EQ(segment.a2, 3.0);
  EXPECT_DOUBLE_EQ(segment.a1, 0.0);
  EXPECT_DOUBLE_EQ(segment.a0, 0.0);
}

TEST(ComputeCubicSegment, MeetsBothPointsAndSlopesInAbsoluteX) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> coordinate(-4.0, 4.0);
  std::uniform_real_distribution<double> width(0.1, 3.0);
  for (int i = 0; i < 200; ++i) {
    const YCurvePoint p0{coordinate(random), coordinate(random)};
    // Keeping the points at least 0.1 apart avoids a near-zero span, which would magnify rounding
    // beyond the 1e-9 tolerance.
    const YCurvePoint p1{p0.x + width(random), coordinate(random)};
    const double s0 = coordinate(random);
    const double s1 = coordinate(random);
    YCubicCoefficients segment;
    EXPECT_EQ(ComputeCubicSegment(segment, p0, s0, p1, s1), p0.x);
    EXPECT_NEAR(Cubic(segment, p0.x), p0.y, 1e-9);
    EXPECT_NEAR(Cubic(segment, p1.x), p1.y, 1e-9);
    EXPECT_NEAR(CubicSlope(segment, p0.x), s0, 1e-9);
    EXPECT_NEAR(CubicSlope(segment, p1.x), s1, 1e-9);
  }
}

double Shape(const YShapeCoefficients& s, double x) {
  const double u = x + s.offset;
  return (((s.c4 * u + s.c3) * u + s.c2) * u + s.c1) * u + s.c0;
}

TEST(PlaceShapeSegment, MapsTheUnitShapeOntoTheSegment) {
  // f(u) = u^4 - 2u^3 + 0.5u^2 + 0.25u + 0.1
  const auto f = [](double u) { return (((u - 2.0) * u + 0.5) * u + 0.25) * u + 0.1; };
  YShapeCoefficients segment{123.0, 1.0, -2.0, 0.5, 0.25, 0.1};
  YCurvePoint p{2.0, 1.0};
  YCurvePoint q{6.0, -3.0};
  PlaceShapeSegment(segment, p, q);
  EXPECT_EQ(segment.offset, -2.0);
  EXPECT_EQ(p.x, 0.0);
  EXPECT_EQ(p.y, 1.0);
  EXPECT_EQ(q.x, 4.0);
  EXPECT_EQ(q.y, -3.0);
  for (double x = 2.0; x <= 6.0; x += 0.25) {
    // The span is 4 and the rise is -3 - 1 = -4. At x = 4, f(0.5) = 0.1625, so the expected value
    // is 1 - 0.65 = 0.35.
    EXPECT_NEAR(Shape(segment, x), 1.0 - 4.0 * f((x - 2.0) / 4.0), 1e-12) << x;
  }
}

TEST(PlaceShapeSegment, UsesTheSmallestSpanForAnEmptySegment) {
  YShapeCoefficients segment{0.0, 0.0, 0.0, 0.0, 1.0, 0.0};
  YCurvePoint p{3.0, 0.0};
  YCurvePoint q{3.0, 2.0};
  PlaceShapeSegment(segment, p, q);
  // Both x values are 3, so 1e-5 stands in for the zero width and the slope becomes 200000 instead
  // of infinity.
  EXPECT_DOUBLE_EQ(segment.c1, 2.0 / 1e-5);
  EXPECT_TRUE(std::isfinite(segment.c4));
  EXPECT_EQ(q.x, 0.0);
}

}  // namespace
