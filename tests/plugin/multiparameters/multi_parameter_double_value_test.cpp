/*
 * Checks how a multiparameter's value is shown as text and set from typed text through its value
 * object. A table feeds percent texts to SetFormattedText and compares the limited value, the
 * returned change and the Changed flag. The other cases cover bipolar texts, an empty range, the
 * way from a value parameter back to its multiparameter, and the step count's "Off".
 */
#include <gtest/gtest.h>

#include <ostream>

#include "plugin/multiparameters/YMultiParameter.h"
#include "support/MultiParameterPlugin.h"
#include "support/StringPrinting.h"

namespace {

struct TypedRow {
  const char* text;
  double before;
  bool changed;
  double after;
};

// GoogleTest finds this function by argument-dependent lookup and prints the row with it instead
// of dumping its bytes.
void PrintTo(const TypedRow& row, std::ostream* out) { *out << '"' << row.text << "\" at " << row.before; }

class MultiParameterTypedValueTable : public ::testing::TestWithParam<TypedRow> {};

// Percent texts read unlimited: the value object limits them to the range.
TEST_P(MultiParameterTypedValueTable, LimitsTheReadValueAndReportsAChange) {
  MultiParameterPlugin plugin(1);
  YMultiParameter& m = plugin[0];
  m.SetValue(GetParam().before);
  // SetValue may have raised the flag already, so it is cleared to leave the typed text as its
  // only cause.
  m.Value.Value.Changed = false;
  EXPECT_EQ(m.Value.GetValue()->SetFormattedText(YString::FromLatin1(GetParam().text)), GetParam().changed);
  EXPECT_DOUBLE_EQ(m.GetBoundValue(), GetParam().after);
  EXPECT_EQ(m.Value.Value.Changed, GetParam().changed);
}

// The change is judged on the value as read, before it is limited: 140 at 1.0 reads as 1.4 and
// counts as a change although the value ends where it was. A difference as small as that of
// 50.000000001 from 50 counts as none.
INSTANTIATE_TEST_SUITE_P(Rows, MultiParameterTypedValueTable,
                         ::testing::Values(TypedRow{"140", 0.5, true, 1.0}, TypedRow{"-20%", 0.5, true, 0.0},
                                           TypedRow{"25", 0.5, true, 0.25}, TypedRow{"50", 0.5, false, 0.5},
                                           TypedRow{"50.000000001", 0.5, false, 0.5},
                                           // Read as 1.4, limited back to the value it had.
                                           TypedRow{"140", 1.0, true, 1.0}));

TEST(MultiParameterDoubleValue, TextsAreTheMultiParameters) {
  MultiParameterPlugin plugin(1);
  YMultiParameter& m = plugin[0];
  m.ValueMode = YMultiParameter::ValueBipolarPercents;
  m.SetValue(0.75);
  YValue& value = *m.Value.GetValue();
  // Bipolar texts map 0 … 1 to -100 … 100: 0.75 * 200 - 100 is +50, and 0.25 gives -50.
  EXPECT_EQ(Printable(value.GetFormattedText()), "+50.0%");
  EXPECT_EQ(Printable(value.GetTextForNormalized(0.25)), "-50.0%");
  EXPECT_DOUBLE_EQ(value.ParseNormalized(YString("+50%")), 0.75);
  // An empty range shows the text at 0.
  m.Value.Value.Max = 0.0;
  m.Value.Value.Min = 0.0;
  EXPECT_EQ(Printable(value.GetFormattedText()), "-100.0%");
}

TEST(MultiParameterDoubleValue, TheValueParameterReturnsItsMultiParameter) {
  MultiParameterPlugin plugin(2);
  EXPECT_EQ(plugin[1].Value.GetMultiParameterOfValue(), &plugin[1]);
  EXPECT_EQ(plugin[1].Speed.GetMultiParameterOfValue(), nullptr);
  EXPECT_EQ(plugin[1].StepCount.GetMultiParameterOfValue(), nullptr);
}

TEST(MultiParameterDoubleValue, TheStepCountReadsOffAtItsMinimum) {
  MultiParameterPlugin plugin(1);
  YOffIntParameter& steps = plugin[0].StepCount;
  EXPECT_EQ(Printable(steps.GetText()), "Off");
  EXPECT_EQ(Printable(steps.GetTextForNormalized(0.0)), "Off");
  EXPECT_EQ(Printable(steps.GetTextForNormalized(1.0)), "1000");
  steps.Value.Assign(2);
  EXPECT_EQ(Printable(steps.GetText()), "2");
}

}  // namespace
