/*
 * Checks the text, range and step sizes of the small value types behind modulation parameters, and
 * the copy of its points that an envelope keeps. A value object is bound to a caller's double, so
 * the tests read results both from the object and from the variable it writes. Text runs in two
 * directions: from a stored value or normalized position to a string, and from a typed string back
 * to a number.
 */
#include "modulation/modulators/YBipolarParameter.h"

#include <gtest/gtest.h>

#include <string>

#include "dsp/curves/YEnvelope.h"
#include "modulation/modulators/SmallValueParts.h"
#include "modulation/modulators/YLogDoubleParameter.h"
#include "foundation/text/ValueTexts.h"
#include "support/StringPrinting.h"

namespace {

TEST(BipolarParameter, TextsShowASignAndAnExactZero) {
  struct Row {
    double value;
    const char* text;
  };
  // The bare 0 covers tiny magnitudes such as 1e-11, but not everything that rounds to zero:
  // -0.004 keeps its sign and two decimals.
  const Row rows[] = {{1e-11, "0"}, {-1e-11, "0"}, {0.0, "0"}, {0.5, "+0.50"}, {-0.004, "-0.00"}, {-3.25, "-3.25"},
                      {12.0, "+12.00"}};
  for (const Row& row : rows) {
    double variable = row.value;
    YSignedDoubleValue value(variable, -12.0, 12.0);
    EXPECT_EQ(Printable(value.GetFormattedText()), row.text) << row.value;
  }
  double variable = 0.0;
  YBipolarParameter parameter(variable, -1.0, 1.0);
  // Normalized positions map linearly onto -1 to 1, so 0.75 gives -1 + 0.75 × 2 = 0.5.
  EXPECT_EQ(Printable(parameter.GetTextForNormalized(0.5)), "0");
  EXPECT_EQ(Printable(parameter.GetTextForNormalized(0.75)), "+0.50");
  EXPECT_EQ(Printable(parameter.GetTextForNormalized(0.0)), "-1.00");
  EXPECT_EQ(parameter.Value.GetCentreNormalized(), 0.5);
}

TEST(BipolarParameter, ConstructionClampsAndTakesItsSteps) {
  double variable = 20.0;
  YSignedDoubleValue value(variable, -12.0, 12.0);
  EXPECT_EQ(variable, 12.0);
  EXPECT_TRUE(value.Changed);
  // Default keeps the 20 found before clamping, although it lies outside the range.
  EXPECT_EQ(value.Default, 20.0);
  EXPECT_DOUBLE_EQ(value.Inc, 24.0 * 0.00025);
  EXPECT_DOUBLE_EQ(value.MaxInc, 10.0 * 24.0 * 0.00025);
  double inside = 3.0;
  YSignedDoubleValue unmoved(inside, -12.0, 12.0);
  EXPECT_FALSE(unmoved.Changed);
  double flat = 1.0;
  YSignedDoubleValue empty(flat, 1.0, 1.0);
  // A range of zero width would give a step of 0, so the step falls back to 1.
  EXPECT_EQ(empty.Inc, 1.0);
  EXPECT_EQ(empty.MaxInc, 10.0);
}

TEST(SmallValueParts, FormatsStepsAndCurves) {
  YSignedIntValue signedInt;
  signedInt.Min = -24;
  signedInt.Max = 24;
  signedInt.Assign(7);
  EXPECT_EQ(Printable(signedInt.GetFormattedText()), "+7");
  EXPECT_TRUE(signedInt.Changed);
  EXPECT_EQ(signedInt.Inc, 1);
  EXPECT_EQ(signedInt.MaxInc, 10);
  YUnitValue unit;
  unit.Assign(0.25);
  EXPECT_EQ(Printable(unit.GetFormattedText()), "0.25");
  EXPECT_EQ(unit.Inc, 0.00025);
  EXPECT_EQ(unit.MaxInc, 0.0025);
  EXPECT_EQ(unit.Centre, 0.0);
  double variable = 0.0;
  YSquareRootPositionValue curve(variable);
  EXPECT_EQ(curve.ToCurve(0.25), 0.5);
  EXPECT_EQ(curve.ToCurve(-0.1), 0.0);
  EXPECT_EQ(curve.FromCurve(0.5), 0.25);
  double pan = 0.5;
  YPanValue panValue(pan);
  panValue.Min = -1.0;
  EXPECT_EQ(Printable(panValue.GetFormattedText()), Printable(PanToText(0.5f)));
}

TEST(LogDoubleParameter, ShowsAndReadsTenToTheValue) {
  double variable = 3.0;
  YLogDoubleParameter parameter(variable, 1.0, 4.5);
  EXPECT_EQ(Printable(parameter.GetText()), "1000.0000");
  // Typed text is the shown number, so 100 is stored as log10(100) = 2. Zero and negative numbers
  // have no logarithm: they are refused and the variable stays at 2.
  EXPECT_TRUE(parameter.Value.SetFormattedText("100"));
  EXPECT_DOUBLE_EQ(variable, 2.0);
  EXPECT_FALSE(parameter.Value.SetFormattedText("-5"));
  EXPECT_FALSE(parameter.Value.SetFormattedText("0"));
  EXPECT_DOUBLE_EQ(variable, 2.0);
  EXPECT_DOUBLE_EQ(parameter.ParseNormalized("10000"), (4.0 - 1.0) / 3.5);
}

TEST(GraphPointSnapshot, CopiesTheFirst32Points) {
  YEnvelope envelope;
  envelope.KeepSnapshot();
  envelope.RefreshSnapshot();
  EXPECT_EQ(envelope.Snapshot[0].X, 0.0);
  // Forty points are more than the snapshot holds. X rises with i, so a point's index is also its
  // place in the curve.
  for (int i = 0; i < 40; ++i) envelope.AddPoint(i / 40.0, i / 80.0, 0.1)->Type = i % 13;
  envelope.RefreshSnapshot();
  for (int i = 0; i < YEnvelope::SnapshotSize; ++i) {
    EXPECT_EQ(envelope.Snapshot[i].X, i / 40.0);
    EXPECT_EQ(envelope.Snapshot[i].Y, i / 80.0);
    EXPECT_EQ(envelope.Snapshot[i].Type, i % 13);
  }
}

}  // namespace
