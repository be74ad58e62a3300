/*
 * Checks the search for the input at which a rising or falling envelope curve reaches a given
 * output, by feeding the result back into the curve or by looking at where the search stopped.
 */
#include "plugin/multiparameters/InverseShape.h"

#include <gtest/gtest.h>

#include "dsp/curves/YEnvelope.h"
#include "dsp/curves/YEnvelopeCurve.h"

namespace {

struct Shape {
  Shape(double y0, double yMid, double y1) {
    // Removes whatever points a new envelope starts with, so the curve runs through just these
    // three.
    envelope.DeletePoints();
    envelope.AddPoint(0.0, y0);
    envelope.AddPoint(0.3, yMid);
    envelope.AddPoint(1.0, y1);
    curve.Build(envelope, false, true);
  }
  YEnvelope envelope;
  YEnvelopeCurve curve;
};

TEST(InverseShape, FindsTheInputOfRisingAndFallingShapes) {
  Shape rising(0.0, 0.8, 1.0);
  Shape falling(1.0, 0.2, 0.0);
  for (Shape* shape : {&rising, &falling}) {
    for (const double y : {0.05, 0.5, 0.79, 0.95}) {
      const double x = InverseShape(y, 0.0, 1.0, shape->curve, 1e-10, 1e-10);
      EXPECT_NEAR(shape->curve.GetValue(x), y, 1e-9) << y;
    }
  }
}

TEST(InverseShape, StopsAtTheEndOrWhereItBegan) {
  Shape rising(0.2, 0.5, 0.6);
  // 0.9 lies above the curve's top of 0.6, so the search ends at the upper end of the interval.
  EXPECT_NEAR(InverseShape(0.9, 0.0, 1.0, rising.curve, 1e-10, 1e-10), 1.0, 1e-9);
  // A value already met at the lower end needs no step.
  EXPECT_EQ(InverseShape(0.2, 0.0, 1.0, rising.curve, 1e-10, 1e-10), 0.0);
  // The interval's own tolerance ends the search.
  const double coarse = InverseShape(0.5, 0.0, 1.0, rising.curve, 1e-12, 0.25);
  // The exact answer is the point at 0.3. A tolerance of 0.25 may stop the search short of it but
  // not beyond it.
  EXPECT_GE(coarse, 0.0);
  EXPECT_LE(coarse, 0.3);
}

}  // namespace
