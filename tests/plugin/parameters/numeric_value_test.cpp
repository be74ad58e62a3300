/*
 * Checks how integer, double and bool values convert between a plain number, a position from 0 to
 * 1 and a text, and how they step, clamp, save and load. A value works on the variable that Target
 * points to, its own Own unless the constructor is given another, so results are read through Get
 * or from the bound variable. Tests assign Min and Max directly; UpdateSteps then derives the
 * increments and pulls the current number into the range. Row tables drive the rounding, wheel and
 * digit-reading tests, and the last group covers stored trees and definitions.
 */
#include "values/YNumericValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <ostream>

#include "foundation/text/YFormatter.h"
#include "plugin/parameters/ValueDescriptions.h"
#include "storage/tree/YXMLItem.h"
#include "support/StoredAttributes.h"
#include "support/StringPrinting.h"
#include "support/Trees.h"
#include "values/YBoolValue.h"
#include "values/YDoubleValue.h"
#include "values/YIntValue.h"

namespace numeric_value_test {

namespace {

// NaN compares false with every number, so the order of comparisons in a clamp decides which end
// it lands on; the tests below pin that end for each path.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// UpdateSteps comes last because it works from both bounds. It overwrites Inc and MaxInc, so a
// test that wants its own increments has to set them after this call.
YIntValue& Range(YIntValue& value, std::int32_t min, std::int32_t max) {
  value.Min = min;
  value.Max = max;
  value.UpdateSteps();
  return value;
}

TEST(NumericValue, FreshValuesHoldTheirOwnVariableAndRange) {
  YIntValue integer;
  EXPECT_EQ(integer.Target, &integer.Own);
  EXPECT_EQ(integer.Key, YTinyString("value"));
  EXPECT_EQ(integer.Min, 0);
  EXPECT_EQ(integer.Max, 1);
  EXPECT_EQ(integer.Inc, 1);
  EXPECT_EQ(integer.MaxInc, 10);
  EXPECT_FALSE(integer.Changed);
  YDoubleValue continuous;
  // The width 1 divided by 4000; the largest increment is ten times as much.
  EXPECT_EQ(continuous.Inc, 0.00025);
  EXPECT_EQ(continuous.MaxInc, 0.0025);
  EXPECT_EQ(continuous.Steps, 0);
  double bound = 7.0;
  YDoubleValue boundValue(bound);
  EXPECT_EQ(boundValue.Target, &bound);
}

struct IntPositionRow {
  double x;
  std::int32_t expected;
};

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of its
// row type; without it a failing row would be shown as raw bytes.
void PrintTo(const IntPositionRow& row, std::ostream* out) { *out << "0..100 at " << row.x << " -> " << row.expected; }

class IntValuePositions : public testing::TestWithParam<IntPositionRow> {};

// The plain value of a position truncates after adding a half.
TEST_P(IntValuePositions, RoundHalfUp) {
  YIntValue value;
  Range(value, 0, 100);
  EXPECT_EQ(value.FromNormalized(GetParam().x), GetParam().expected);
  value.SetNormalized(GetParam().x);
  EXPECT_EQ(value.Get(), GetParam().expected);
  EXPECT_EQ(value.GetTextForNormalized(GetParam().x), FormatInteger(GetParam().expected, 10, 0, u' '));
}

// The rows sit on both sides of the rounding edge: 0.004 gives 0.4 + 0.5 = 0.9, cut to 0, while
// 0.005 gives 0.5 + 0.5 = 1. Likewise 0.994 gives 99.9, cut to 99.
INSTANTIATE_TEST_SUITE_P(Rows, IntValuePositions,
                         testing::Values(IntPositionRow{0.5, 50}, IntPositionRow{0.004, 0}, IntPositionRow{0.005, 1},
                                         IntPositionRow{0.994, 99}, IntPositionRow{1.0, 100}));

TEST(NumericValue, CaptionsShowTheTextsOfTheirPositions) {
  YIntValue value;
  Range(value, 10, 14);
  value.SetNormalized(0.5);
  EXPECT_EQ(value.GetCaption().GetText(), YString("12"));
  EXPECT_EQ(value.GetCaptionForNormalized(1.0).GetText(), YString("14"));
  // An index counts whole steps from Min, so 1 means 10 + 1, whereas the position 1.0 above means
  // Max.
  EXPECT_EQ(value.GetCaptionForIndex(1).GetText(), YString("11"));
  EXPECT_EQ(value.GetCaption().GetAlignment(), YCaption::kSingleLineCentred);
}

TEST(NumericValue, PositionsOutsideTheUnitRangeSetTheNearerEnd) {
  YIntValue value;
  Range(value, 0, 100);
  // The position has to be limited before the conversion to an integer: 1e300 * 100 fits no
  // int32_t, and converting such a double is undefined. NaN goes to the minimum here, while Clamp
  // turns a NaN into the maximum.
  for (auto [x, expected] : {std::pair{2.0, 100}, {-1.0, 0}, {kNaN, 0}, {1e300, 100}}) {
    value.SetNormalized(x);
    EXPECT_EQ(value.Get(), expected) << x;
  }
}

// Dividing by a width of zero would give NaN for 0 / 0, so an empty range needs its own answer,
// for integers and doubles alike.
TEST(NumericValue, NormalisedPositionsOfAnEmptyRangeAreZero) {
  YIntValue value;
  Range(value, 5, 5);
  EXPECT_EQ(value.GetNormalized(), 0.0);
  YDoubleValue continuous;
  continuous.Max = 0.0;
  EXPECT_EQ(continuous.GetNormalized(), 0.0);
}

TEST(NumericValue, StepsOfADoubleValueReportOnlyTheirPositions) {
  YDoubleValue value;
  // Five steps are the positions 0, 0.25, 0.5, 0.75 and 1, a spacing of 1 / (5 - 1). A stepped
  // position times 4 is therefore whole, and it lies at most half a spacing, 0.125, from the
  // position that was set.
  value.Steps = 5;
  for (double x = 0.0; x <= 1.0; x += 0.01) {
    value.SetNormalized(x);
    const double stepped = value.GetSteppedNormalized();
    EXPECT_EQ(stepped * 4, std::nearbyint(stepped * 4)) << x;
    EXPECT_LE(std::fabs(stepped - x), 0.125 + 1e-12) << x;
  }
  value.SetNormalized(0.625);  // ties to even: 2.5 steps gives step 2
  EXPECT_EQ(value.GetSteppedNormalized(), 0.5);
  // The held value was not rounded by the steps: the same 0.625 comes back without being set
  // again, since a single step leaves no spacing to round to.
  value.Steps = 1;
  EXPECT_EQ(value.GetSteppedNormalized(), 0.625);
}

struct WheelRow {
  std::int32_t delta;
  std::int32_t increments;
};

void PrintTo(const WheelRow& row, std::ostream* out) { *out << "wheel " << row.delta << " -> " << row.increments; }

class IntWheelSteps : public testing::TestWithParam<WheelRow> {};

// The delta is divided by 4 and cut toward zero, but a nonzero delta moves at least one increment
// in its direction. With Inc 3, a delta of 11 gives 2 increments and the value 6, and -1 gives -3.
// A delta of 0 moves nothing and returns false.
TEST_P(IntWheelSteps, MoveOneIncrementPerFourUnitsAtLeastOne) {
  YIntValue value;
  Range(value, -1000, 1000);
  value.Inc = 3;
  EXPECT_EQ(value.WheelStep(GetParam().delta), GetParam().increments != 0);
  EXPECT_EQ(value.Get(), 3 * GetParam().increments);
}

INSTANTIATE_TEST_SUITE_P(Rows, IntWheelSteps,
                         testing::Values(WheelRow{1, 1}, WheelRow{4, 1}, WheelRow{-8, -2}, WheelRow{11, 2},
                                         WheelRow{0, 0}, WheelRow{-1, -1}));

TEST(NumericValue, WheelAndStepMovesOfDoublesAndTheirLimits) {
  YDoubleValue value;
  value.Inc = 0.01;
  value.MaxInc = 0.04;
  // A double moves one increment per wheel unit, 3 * 0.01, without the division by four that
  // integers apply.
  EXPECT_TRUE(value.WheelStep(3));
  EXPECT_NEAR(value.Get(), 0.03, 1e-15);
  EXPECT_TRUE(value.Step(2, 1));  // 2 * min(0.02, 0.04)
  EXPECT_NEAR(value.Get(), 0.07, 1e-15);
  EXPECT_TRUE(value.Step(-1, 5));  // min(0.32, 0.04)
  EXPECT_NEAR(value.Get(), 0.03, 1e-15);
  // 1000 * 0.01 would add 10, so the value stops at its maximum. The next step up then changes
  // nothing and returns false.
  EXPECT_TRUE(value.Step(1000, 0));
  EXPECT_EQ(value.Get(), 1.0);
  value.Changed = false;
  EXPECT_FALSE(value.Step(1, 0));
  EXPECT_TRUE(value.Changed);  // set by every write, also one the clamp undoes
}

TEST(NumericValue, IntegerStepsShiftTheIncrementUpToTheLargest) {
  YIntValue value;
  Range(value, -100000, 100000);
  value.Inc = 3;
  value.MaxInc = 20;
  EXPECT_TRUE(value.Step(1, 2));  // 3 << 2 = 12
  EXPECT_EQ(value.Get(), 12);
  // The cap applies to the shifted increment before it is multiplied by the count: -2 * 20 = -40,
  // and 12 - 40 = -28.
  EXPECT_TRUE(value.Step(-2, 3));  // min(24, 20)
  EXPECT_EQ(value.Get(), -28);
  // Huge counts and shifts stop at the range, never overflow.
  EXPECT_TRUE(value.Step(std::numeric_limits<std::int32_t>::max(), 40));
  EXPECT_EQ(value.Get(), 100000);
  // With the largest increment allowed, even a quarter of the smallest delta times Inc is far
  // beyond 32 bits, so the product has to be formed wider or limited before it is added.
  value.MaxInc = std::numeric_limits<std::int32_t>::max();
  value.Inc = std::numeric_limits<std::int32_t>::max();
  EXPECT_TRUE(value.WheelStep(std::numeric_limits<std::int32_t>::min()));
  EXPECT_EQ(value.Get(), -100000);
}

TEST(NumericValue, UpdateStepsDerivesTheIncrementsFromTheRange) {
  YIntValue integer;
  // Own is set outside the coming range to show that UpdateSteps also clamps the current number.
  integer.Own = 50;
  Range(integer, 0, 10);
  EXPECT_EQ(integer.Get(), 10);
  // 10 / 4000 would be 0 as an integer, and a value with that increment could not be stepped, so
  // the increment is at least 1. For 100000 the division gives 25.
  EXPECT_EQ(integer.Inc, 1);
  EXPECT_EQ(integer.MaxInc, 10);
  Range(integer, 0, 100000);
  EXPECT_EQ(integer.Inc, 25);
  EXPECT_EQ(integer.MaxInc, 250);
  YDoubleValue continuous;
  continuous.Min = -24.0;
  continuous.Max = 24.0;
  continuous.UpdateSteps();
  EXPECT_DOUBLE_EQ(continuous.Inc, 0.012);
  EXPECT_DOUBLE_EQ(continuous.MaxInc, 0.12);
  // An empty range has no width to derive from, so the increments fall back to 1 and 10 rather
  // than 0.
  continuous.Max = -24.0;
  continuous.UpdateSteps();
  EXPECT_EQ(continuous.Inc, 1.0);
  EXPECT_EQ(continuous.MaxInc, 10.0);
}

TEST(NumericValue, PlainTextsAreTheStoredForms) {
  YDoubleValue continuous;
  // The range is widened first, because the fresh maximum of 1 would clamp the 12.5 read below.
  continuous.Max = 1000.0;
  continuous.Assign(1.0 / 3.0);
  EXPECT_EQ(continuous.GetText(), YString("0.3333333333"));
  // A comma is read as the decimal separator too.
  continuous.SetText(YString("12,5"));
  EXPECT_EQ(continuous.Get(), 12.5);
  continuous.SetText(YString("nan"));  // a number that is no number is ignored
  EXPECT_EQ(continuous.Get(), 12.5);
  continuous.SetText(YString("5000"));
  EXPECT_EQ(continuous.Get(), 1000.0);

  YBoolValue on;
  // Any nonzero number such as 5 counts as on and is written as 1.
  on.Own = 5;
  EXPECT_EQ(on.GetText(), YString("1"));
  for (const char* off : {"", "0", "0.5"}) {
    on.SetText(YString::Literal(off));
    EXPECT_EQ(on.Get(), 0) << off;
  }
  // The meaning of a word plays no part: even this one sets 1, unlike the empty text and the texts
  // starting with 0 above.
  on.SetText(YString("Off"));
  EXPECT_EQ(on.Get(), 1);
}

struct IntTextRow {
  const char* text;
  std::int32_t expected;
};

void PrintTo(const IntTextRow& row, std::ostream* out) { *out << '"' << row.text << "\" -> " << row.expected; }

class IntValueTexts : public testing::TestWithParam<IntTextRow> {};

// Texts come from users and stored files: a long number keeps the end of the range.
TEST_P(IntValueTexts, ReadDigitsWithoutOverflow) {
  // The full 32-bit range keeps the value's own clamp from hiding where the reading of digits
  // stops; in the fresh range 0 to 1, the text 42 would end as 1.
  YIntValue value;
  value.Min = std::numeric_limits<std::int32_t>::min();
  value.Max = std::numeric_limits<std::int32_t>::max();
  value.SetText(YString::Literal(GetParam().text));
  EXPECT_EQ(value.Get(), GetParam().expected);
  EXPECT_EQ(ReadSaturatedInteger(YString::Literal(GetParam().text)), GetParam().expected);
}

// Reading takes an optional minus and then digits up to the first other character, so -17x gives
// -17. A leading space ends it at once and gives 0, as does a minus with no digits. 2147483648 is
// one past the maximum and stays at the maximum.
INSTANTIATE_TEST_SUITE_P(Rows, IntValueTexts,
                         testing::Values(IntTextRow{"", 0}, IntTextRow{"-", 0}, IntTextRow{"42", 42},
                                         IntTextRow{"-17x", -17}, IntTextRow{" 5", 0}, IntTextRow{"2147483647", 2147483647},
                                         IntTextRow{"2147483648", 2147483647},
                                         IntTextRow{"99999999999999999999999999", 2147483647},
                                         IntTextRow{"-2147483648", std::numeric_limits<std::int32_t>::min()},
                                         IntTextRow{"-99999999999999999999999", std::numeric_limits<std::int32_t>::min()}));

TEST(NumericValue, DefaultTextsUseFourDecimalsOrDecimalIntegers) {
  YDoubleValue continuous;
  continuous.Assign(0.123456);
  EXPECT_EQ(continuous.GetFormattedText(), YString("0.1235"));
  EXPECT_EQ(continuous.GetTextForNormalized(0.5), YString("0.5000"));
  continuous.Assign(0.0000001);
  EXPECT_EQ(continuous.GetFormattedText(), YString("0.0000"));
  YIntValue integer;
  Range(integer, -10, 10);
  integer.Assign(-7);
  EXPECT_EQ(integer.GetFormattedText(), YString("-7"));
  EXPECT_TRUE(integer.SetFormattedText(YString("4")));
  // The result tells whether the value changed, so the same text returns false the second time.
  EXPECT_FALSE(integer.SetFormattedText(YString("4")));
  EXPECT_EQ(integer.Get(), 4);
}

TEST(NumericValue, AFormatShapesTheTextsAndTheirReading) {
  double gain = 3.0;
  // The constructor with a range also supplies a format, here with a forced sign and two decimals.
  YDoubleValue value(gain, -24.0, 24.0);
  EXPECT_EQ(value.Format, YTinyString("{+0.2} dB"));
  EXPECT_EQ(value.GetFormattedText(), YString("+3.00 dB"));
  EXPECT_EQ(value.GetTextForNormalized(0.0), YString("-24.00 dB"));

  // The bound variable is reset directly, so that reading +3.00 dB is a change and returns true.
  gain = 0.0;
  EXPECT_TRUE(value.SetFormattedText(YString("+3.00 dB")));
  EXPECT_EQ(gain, 3.0);
  // A text that reaches no placeholder is rejected; a piece that holds no number reads as 0.
  EXPECT_FALSE(value.SetFormattedText(YString("")));
  EXPECT_EQ(gain, 3.0);
  // The text lacks the trailing dB and is still accepted: it is enough to reach the placeholder.
  EXPECT_TRUE(value.SetFormattedText(YString("loud")));
  EXPECT_EQ(gain, 0.0);
  // (-12 + 24) / 48 = 0.25.
  EXPECT_DOUBLE_EQ(value.ParseNormalized(YString("-12 dB")), 0.25);
  EXPECT_EQ(value.ParseNormalized(YString("")), 0.0);
  value.Format = "Gain {0}";
  // The literal text before the placeholder has to match, so a bare 6 never reaches it.
  EXPECT_FALSE(value.SetFormattedText(YString("6")));
  EXPECT_TRUE(value.SetFormattedText(YString("Gain 6")));
  EXPECT_EQ(gain, 6.0);

  YIntValue integer;
  Range(integer, 0, 1000);
  integer.Format = "{0} ms";
  integer.Assign(250);
  EXPECT_EQ(integer.GetFormattedText(), YString("250 ms"));
  EXPECT_TRUE(integer.SetFormattedText(YString("300 ms")));
  EXPECT_EQ(integer.Get(), 300);
  // An integer returns false for a piece without a number, whereas the double above took one as 0.
  EXPECT_FALSE(integer.SetFormattedText(YString("many ms")));
  EXPECT_TRUE(integer.SetFormattedText(YString("99999999999999 ms")));
  EXPECT_EQ(integer.Get(), 1000);
  // Beyond 64 bits too: 2^64 + 5 must not wrap to 5, nor a long negative number to a positive one.
  integer.Assign(500);
  EXPECT_TRUE(integer.SetFormattedText(YString("18446744073709551621 ms")));
  EXPECT_EQ(integer.Get(), 1000);
  // Wrapped to 64 bits this number would also be 5, since it is -2^64 + 5; it has to end at the
  // minimum instead.
  EXPECT_TRUE(integer.SetFormattedText(YString("-18446744073709551611 ms")));
  EXPECT_EQ(integer.Get(), 0);
  EXPECT_DOUBLE_EQ(integer.ParseNormalized(YString("500 ms")), 0.5);
}

TEST(NumericValue, DefaultsCompareWithinTheirKind) {
  YDoubleValue continuous;
  continuous.Default = 0.5;
  // Doubles compare with a tolerance that lies between 5e-11 and 2e-10, so small rounding errors
  // still count as the default.
  continuous.Assign(0.5 + 5e-11);
  EXPECT_TRUE(continuous.IsDefault());
  continuous.Assign(0.5 + 2e-10);
  EXPECT_FALSE(continuous.IsDefault());
  EXPECT_TRUE(continuous.SetDefault());
  EXPECT_EQ(continuous.Get(), 0.5);
  YBoolValue on;
  on.Default = 1;
  // Bools compare as on or off, so 9 equals a default of 1.
  on.Own = 9;
  EXPECT_TRUE(on.IsDefault());
}

TEST(NumericValue, ClampKeepsTheRangeAndTurnsANaNIntoTheMaximum) {
  double bound = kNaN;
  YDoubleValue value(bound);
  value.Clamp();
  EXPECT_EQ(bound, 1.0);
  EXPECT_TRUE(value.Changed);
  // The flag is cleared by hand to show that clamping a number already in range does not set it.
  value.Changed = false;
  value.Clamp();
  EXPECT_FALSE(value.Changed);
  bound = -3.0;
  value.Clamp();
  EXPECT_EQ(bound, 0.0);
}

TEST(NumericValue, StepCountsAndIndexes) {
  YIntValue integer;
  Range(integer, 2, 6);
  // Both ends count, 6 - 2 + 1 = 5, and index 3 is 2 + 3 = 5.
  EXPECT_EQ(integer.GetStepCount(), 5);
  EXPECT_TRUE(integer.SetIndex(3));
  EXPECT_EQ(integer.Get(), 5);
  Range(integer, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
  // The full range holds 2^32 numbers, more than the count can express, so the count stops at its
  // largest value.
  EXPECT_EQ(integer.GetStepCount(), std::numeric_limits<std::int32_t>::max());
  YDoubleValue continuous;
  EXPECT_EQ(continuous.GetStepCount(), 0);
  EXPECT_EQ(continuous.GetIndexNormalized(4), 0.0);
  YBoolValue on;
  EXPECT_EQ(on.GetStepCount(), 2);
}

TEST(NumericValue, FillPlainScalesPositionsIntoTheRange) {
  YDoubleValue value;
  value.Min = -10.0;
  value.Max = 30.0;
  double doubles[5] = {0.0, 0.25, 0.5, 0.75, 1.0};
  // The positions are replaced in place by Min + x * (Max - Min), so 0.25 becomes -10 + 0.25 * 40
  // = 0.
  value.FillPlain(doubles, 5);
  EXPECT_EQ(std::vector<double>(doubles, doubles + 5), (std::vector<double>{-10.0, 0.0, 10.0, 20.0, 30.0}));
  float floats[3] = {0.0f, 0.5f, 1.0f};
  value.FillPlainFloat(floats, 3);
  EXPECT_EQ(std::vector<float>(floats, floats + 3), (std::vector<float>{-10.0f, 10.0f, 30.0f}));
}

}  // namespace

namespace {

// Store works in both directions, and its argument selects saving or loading. A number at the
// default leaves no attribute, so the loading value needs the same Key and the same Default to
// restore it.
TEST(NumericValueStore, WritesThePlainTextUnderItsKeyUnlessAtTheDefault) {
  YXMLItem tree;
  YDoubleValue value;
  value.Key = "Mix";
  value.Default = 0.5;
  value.Assign(0.5);
  value.Store(Saving(tree));
  EXPECT_EQ(tree.GetAttributeCount(), 0);
  value.Assign(0.25);
  value.Store(Saving(tree));
  EXPECT_EQ(StoredAttribute(tree, YString("Mix")), "6:0.25");

  YDoubleValue loaded;
  loaded.Key = "Mix";
  loaded.Default = 0.5;
  loaded.Store(Loading(tree));
  EXPECT_EQ(loaded.Get(), 0.25);
  YXMLItem empty;
  // A missing attribute means the default, so the 0.25 loaded before must give way to 0.5 rather
  // than stay.
  loaded.Store(Loading(empty));
  EXPECT_EQ(loaded.Get(), 0.5);
  // A stored text outside the range is clamped.
  tree.SetAttribute(YString("Mix"), TextValue(YString("7")));
  loaded.Store(Loading(tree));
  EXPECT_EQ(loaded.Get(), 1.0);
}

TEST(NumericValueDefinition, AStartValueWithoutDefaultIsTheDefaultToo) {
  YXMLItem item;
  // There is no default attribute here, so the 4 serves as both Default and current number.
  Describe(item, {{"id", "Depth"}, {"min", "-10"}, {"max", "10"}, {"value", "4"}});
  YIntValue value;
  value.ReadDefinition(item);
  EXPECT_EQ(value.Key, YTinyString("Depth"));
  EXPECT_EQ(value.Min, -10);
  EXPECT_EQ(value.Max, 10);
  EXPECT_EQ(value.Get(), 4);
  EXPECT_EQ(value.Default, 4);
  EXPECT_TRUE(value.Changed);
}

TEST(NumericValueDefinition, TheDefaultWinsForTheDefaultAndTheStartValueSetsTheValue) {
  YXMLItem item;
  Describe(item, {{"min", "0"}, {"max", "100"}, {"default", "25"}, {"value", "60"}});
  YDoubleValue value;
  value.ReadDefinition(item);
  EXPECT_EQ(value.Default, 25.0);
  EXPECT_EQ(value.Get(), 60.0);
  // Without an id the key keeps its initial name.
  EXPECT_EQ(value.Key, YTinyString("value"));
}

TEST(NumericValueDefinition, ARangeAloneClampsTheStartValue) {
  YXMLItem item;
  Describe(item, {{"min", "2"}, {"max", "5"}});
  YIntValue value;
  // The definition has no value attribute, so the number already held is kept and only clamped,
  // from 9 to 5.
  value.Own = 9;
  value.ReadDefinition(item);
  EXPECT_EQ(value.Get(), 5);
  YDoubleValue continuous;
  YXMLItem nan;
  Describe(nan, {{"min", "nan"}, {"max", "8"}});
  continuous.ReadDefinition(nan);
  EXPECT_EQ(continuous.Min, 0.0);  // a number that is no number is ignored
  EXPECT_EQ(continuous.Max, 8.0);
}

TEST(NumericValueDefinition, IncrementsFollowTheRangeAndTheFormatEveryText) {
  YXMLItem item;
  // The given inc and maxinc differ from what the range yields, 40000 / 4000 = 10 and ten times
  // that, so the test can tell which of them wins.
  Describe(item, {{"min", "0"}, {"max", "40000"}, {"inc", "7"}, {"maxinc", "9"}, {"format", "{0} Hz"}});
  YIntValue value;
  value.ReadDefinition(item);
  EXPECT_EQ(value.Inc, 10);  // replaced from the range
  EXPECT_EQ(value.MaxInc, 100);
  EXPECT_EQ(value.GetFormattedText(), YString("0 Hz"));
  EXPECT_EQ(value.GetTextForNormalized(0.5), YString("20000 Hz"));

  YXMLItem on;
  Describe(on, {{"value", "257"}});
  YBoolValue flag;
  flag.ReadDefinition(on);
  EXPECT_EQ(flag.Default, 1);  // the low byte of 257
}

}  // namespace

}  // namespace numeric_value_test
