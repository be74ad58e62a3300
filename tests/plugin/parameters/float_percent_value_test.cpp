/*
 * Checks a float that is stored as a fraction but shown and typed as a percentage. Small values
 * are shown with two decimals and larger ones with one.
 */
#include "values/YFloatPercentValue.h"

#include <gtest/gtest.h>

#include "support/StringPrinting.h"

namespace {

TEST(FloatPercentValue, TextsFollowTheWidenedFloat) {
  struct Row {
    float value;
    const char* text;
  };
  // The float 0.01 lies just below a hundredth, so it takes two decimals; tiny negatives lose
  // their sign.
  const Row rows[] = {{0.5f, "50.0%"},    {0.005f, "0.50%"}, {0.0f, "0.00%"},  {-0.25f, "-25.0%"},
                      {1.0f, "100.0%"},   {0.01f, "1.00%"},  {1e-9f, "0.00%"}, {-1e-9f, "0.00%"},
                      {0.0101f, "1.0%"},  {2.5f, "250.0%"}};
  // 0.0101 is just above a hundredth, so it takes one decimal and shows as 1.0%, while 0.01 shows
  // as 1.00%.
  for (const Row& row : rows) {
    YFloatPercentValue value;
    value.Min = -10.0f;
    value.Max = 10.0f;
    // Set to show that it has no influence: the expected texts end in a percent sign, not in this
    // unit.
    value.Format = "{0} units";
    value.Put(row.value);
    EXPECT_EQ(value.GetFormattedText(), YString::FromLatin1(row.text)) << row.value;
  }
}

TEST(FloatPercentValue, TypedTextsAreClampedPercentagesAndReportAChange) {
  float variable = 0.0f;
  YFloatPercentValue value(variable);
  struct Row {
    const char* text;
    float stored;
    bool changed;
  };
  // In order: each row starts from the one before.
  const Row rows[] = {{"50", 0.5f, true},  {"50", 0.5f, false}, {"50%", 0.5f, false}, {"50,0", 0.5f, false},
                      {"150", 1.0f, true}, {"abc", 0.0f, true}, {"-20", 0.0f, false}, {"12.5 dB", 0.125f, true}};
  // "150" is held at 1.0 and "abc" reads as 0. After that "-20" clamps to 0 as well, so it reports
  // no change.
  for (const Row& row : rows) {
    value.Changed = false;
    EXPECT_EQ(value.SetFormattedText(YString::FromLatin1(row.text)), row.changed) << row.text;
    EXPECT_FLOAT_EQ(variable, row.stored) << row.text;
    EXPECT_TRUE(value.Changed) << row.text;
  }
}

TEST(FloatPercentValue, PositionTextsLeaveTheValueAlone) {
  YFloatPercentValue value;
  value.Put(0.75f);
  EXPECT_EQ(value.GetTextForNormalized(0.25), YString("25.0%"));
  value.Min = -1.0f;
  // The range is now -1 to 1: -1 + 0.25 * 2 is -0.5.
  EXPECT_EQ(value.GetTextForNormalized(0.25), YString("-50.0%"));
  EXPECT_FLOAT_EQ(value.Get(), 0.75f);
  EXPECT_DOUBLE_EQ(value.ParseNormalized(YString("0")), 0.5);
  // The stored form stays the plain fraction.
  EXPECT_EQ(value.GetText(), YString("0.75000000"));
}

}  // namespace
