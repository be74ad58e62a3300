/*
 * Checks a value with two choices, Default at 0 and Optimized at 1, as it is set by text,
 * normalised number, steps and a stored definition. Unknown text falls back to Default, and an
 * index out of range is pulled to the nearer end. Steps and resets return whether the index moved,
 * which is separate from the Changed flag.
 */
#include <gtest/gtest.h>

#include "product/autoeq/YAdaptionAlgorithmValue.h"
#include "storage/tree/YXMLItem.h"
#include "support/StoredAttributes.h"
#include "support/Trees.h"

TEST(AdaptionAlgorithmValue, NamesAndIndices) {
  struct Row {
    const char* text;
    int index;
  };
  const Row rows[] = {{"Default", 0}, {"Optimized", 1}, {"OPTIMIZED", 1}, {"optimized", 1}, {"", 0}, {"Fast", 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    YAdaptionAlgorithmValue value;
    // Starts from the other index, so SetText has to move the value in each row, even where 0 is
    // expected, which a fresh value already has.
    value.SetIndex(1 - row.index);
    value.Changed = false;
    value.SetText(YString::Literal(row.text));
    EXPECT_EQ(value.Get(), row.index);
    EXPECT_TRUE(value.Changed);
    EXPECT_EQ(value.ParseNormalized(YString::Literal(row.text)), row.index);
  }
  YAdaptionAlgorithmValue value;
  EXPECT_EQ(value.GetText(), YString("Default"));
  EXPECT_EQ(value.GetStepCount(), 2);
  EXPECT_EQ(value.GetCaptionForIndex(1).GetText(), YString("Optimized"));
  EXPECT_EQ(value.GetCaption().GetAlignment(), 24);
}

TEST(AdaptionAlgorithmValue, NormalisedStepsAndValidation) {
  YAdaptionAlgorithmValue value;
  EXPECT_FALSE(value.SetNormalized(0.5)) << "0.5 rounds to even: Default";
  EXPECT_EQ(value.GetTextForNormalized(0.5), YString("Default"));
  // Just above the half rounds up to 1, and as the value stood at 0 this counts as a move.
  EXPECT_TRUE(value.SetNormalized(0.5001));
  EXPECT_EQ(value.GetText(), YString("Optimized"));
  EXPECT_EQ(value.GetTextForNormalized(0.5001), YString("Optimized"));
  EXPECT_EQ(value.GetNormalized(), 1.0);
  value.SetIndex(0);
  EXPECT_TRUE(value.Step(5, 0));
  EXPECT_EQ(value.Get(), 1) << "5 validates to 1";
  EXPECT_TRUE(value.Step(-3, 0));
  EXPECT_EQ(value.Get(), 0) << "-2 validates to 0";
  // The value already stands at 0, so a downward turn leaves it there and reports no move.
  EXPECT_FALSE(value.WheelStep(-8));
  EXPECT_TRUE(value.WheelStep(3)) << "at least one step";
  EXPECT_EQ(value.Get(), 1);
  *value.Target = 7;
  // The write through Target skips validation, so 7 stays stored until Clamp pulls it to 1.
  value.Changed = false;
  value.Clamp();
  EXPECT_EQ(value.Get(), 1);
  EXPECT_TRUE(value.Changed);
}

TEST(AdaptionAlgorithmValue, ReadsItsDefinition) {
  struct Row {
    const char* name;
    const char* defaultText;
    const char* valueText;
    int index;
    int defaultIndex;
  };
  // A value alone also becomes the default, and a default alone also sets the value; given both,
  // each keeps its own index.
  const Row rows[] = {
      {"value alone", nullptr, "Optimized", 1, 1},
      {"default and value", "Optimized", "Default", 0, 1},
      {"default alone", "optimized", nullptr, 1, 1},
      {"unknown value", nullptr, "Best", 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    YXMLItem item("value");
    item.SetAttribute("id", TextValue(YString("Algorithm")));
    if (row.defaultText != nullptr) item.SetAttribute("default", TextValue(YString::Literal(row.defaultText)));
    if (row.valueText != nullptr) item.SetAttribute("value", TextValue(YString::Literal(row.valueText)));
    YAdaptionAlgorithmValue value;
    value.ReadDefinition(item);
    EXPECT_EQ(value.Get(), row.index);
    EXPECT_EQ(value.Default, row.defaultIndex);
    EXPECT_EQ(YString(value.Key), YString("Algorithm"));
  }
}

TEST(AdaptionAlgorithmValue, SetDefaultMarksTheValueChangedAndSaysWhetherItMoved) {
  YAdaptionAlgorithmValue value;
  value.Default = 1;
  value.Changed = false;
  EXPECT_TRUE(value.SetDefault());
  EXPECT_EQ(value.Get(), 1);
  EXPECT_TRUE(value.Changed);
  value.Changed = false;
  // Already at its default, so the result is false, yet Changed is set again: the flag alone does
  // not prove a move.
  EXPECT_FALSE(value.SetDefault());
  EXPECT_TRUE(value.Changed);
  value.Default = 5;
  EXPECT_FALSE(value.SetDefault()) << "5 validates to 1, where it stands";
  EXPECT_EQ(value.Get(), 1);
}
