/*
 * These tests cover a value that rounds to a fixed step and then limits itself to its range,
 * whichever way the number arrives: typed text, increment, position or description. They also pin
 * which constructor and setter calls leave the value marked as changed. The last test attaches a
 * text function and checks a value that owns its number beside one bound to a variable.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>

#include "foundation/text/YFormatter.h"
#include "storage/tree/YXMLItem.h"
#include "support/StringPrinting.h"
#include "support/Trees.h"
#include "values/YStepValue.h"

namespace {

// Halves round towards plus infinity: -0.125 is -12.5 steps and becomes -12, not -13. Limits come
// last and may leave the value off the grid, as 0 in steps of 0.3 ends at the minimum 0.05.
TEST(StepValue, SnapsHalfUpToTheStepBeforeTheLimits) {
  struct Row {
    double step;
    double min;
    const char* typed;
    double expected;
  };
  for (const Row& row : {Row{0.01, -1.0, "0.123", 0.12}, Row{0.01, -1.0, "0.125", 0.13},
                         Row{0.01, -1.0, "-0.125", -0.12}, Row{0.01, 0.0, "0.996", 1.0}, Row{0.01, 0.0, "1.2", 1.0},
                         Row{0.25, 0.0, "0.3", 0.25}, Row{0.25, 0.0, "0.4", 0.5}, Row{0.3, 0.05, "0", 0.05}}) {
    YStepValue value;
    value.Min = row.min;
    value.StepSize = row.step;
    value.InverseStepSize = 1.0 / row.step;
    value.SetFormattedText(YString::Literal(row.typed));
    EXPECT_NEAR(value.Get(), row.expected, 1e-12) << row.typed << " in steps of " << row.step;
  }
}

TEST(StepValue, EveryClampMarksTheValueChanged) {
  YStepValue value;
  value.Put(0.5);
  value.Clamp();
  EXPECT_TRUE(value.Changed);
  value.Changed = false;
  value.Clamp();
  EXPECT_EQ(value.Get(), 0.5);
  EXPECT_TRUE(value.Changed);
  // Increments and drags go through the snap too.
  value.Step(1, 0);
  // The snap pulls small moves back: a result under 0.505 returns to 0.5.
  EXPECT_EQ(value.Get(), 0.5);
  value.Step(1, 10);
  EXPECT_NEAR(value.Get(), 0.5, 1e-12);
  value.SetNormalized(0.444);
  EXPECT_NEAR(value.Get(), 0.44, 1e-12);
  // A position that is no number gives the maximum, not a value that is none.
  value.SetNormalized(std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(value.Get(), 1.0);
}

TEST(StepValue, ADescribedStepMustBeAPositiveNumber) {
  // 1e-320 is positive, but its inverse overflows to infinity, so it falls back to 0.01 like the
  // others.
  for (const char* step : {"0", "-1", "nan", "inf", "1e-320"}) {
    YXMLItem item;
    item.SetAttribute(YString("step"), TextValue(YString::Literal(step)));
    item.SetAttribute(YString("value"), TextValue(YString("0.333")));
    YStepValue value;
    value.ReadDefinition(item);
    EXPECT_EQ(value.StepSize, 0.01) << step;
    EXPECT_EQ(value.InverseStepSize, 100.0) << step;
    EXPECT_NEAR(value.Get(), 0.33, 1e-12) << step;
    EXPECT_TRUE(std::isfinite(value.GetNormalized())) << step;
  }
  YXMLItem item;
  item.SetAttribute(YString("step"), TextValue(YString("0.25")));
  item.SetAttribute(YString("value"), TextValue(YString("0.3")));
  YStepValue value;
  value.ReadDefinition(item);
  EXPECT_EQ(value.StepSize, 0.25);
  EXPECT_EQ(value.Get(), 0.25);
}

YString MixText(double position) { return StartFormat(YString("mix {0}")).ArgDouble(position).GetResult(); }

TEST(StepValue, TheShapeMixKeepsItsBindingAndNamesTheMixOfItsPosition) {
  // 20 is limited to 15, while Default keeps the unlimited 20 and SetDefault limits it again.
  YStepValue own(YDoubleRef::Own(20.0), &MixText);
  EXPECT_EQ(own.Get(), 15.0);
  EXPECT_EQ(own.Default, 20.0);
  EXPECT_TRUE(own.Changed);
  EXPECT_EQ(own.Inc, 0.01);
  EXPECT_EQ(own.MaxInc, 0.1);
  own.Put(7.5);
  EXPECT_EQ(own.GetFormattedText(), MixText(7.5));
  EXPECT_EQ(own.GetTextForNormalized(0.5), MixText(7.5));
  own.Max = 30.0;
  EXPECT_EQ(own.GetTextForNormalized(0.5), MixText(7.5));  // 15 × x, whatever the range
  own.Max = 15.0;
  EXPECT_TRUE(own.SetDefault());
  EXPECT_EQ(own.Get(), 15.0);

  double shape = 7.504;
  YStepValue bound(YDoubleRef::Bound(shape, false), &MixText);
  EXPECT_EQ(bound.Target, &shape);
  EXPECT_EQ(bound.Default, 7.504);
  EXPECT_FALSE(bound.Changed);
  EXPECT_EQ(shape, 7.504);  // limited, not snapped
  bound.Step(1, 0);
  // Rounding 7.504 alone would give 7.5; the increment comes first, and 7.514 rounds to 7.51.
  EXPECT_NEAR(shape, 7.51, 1e-12);
}

}  // namespace
