/*
 * Checks the nine built-in meter scales of YMeterScale through the axis that Layout builds for
 * them, and two value text formatters. One scale and one layout serve all the cases, so the layout
 * is emptied after each valid type.
 */
#include <gtest/gtest.h>

#include <string>

#include "analyzer/axes/ValueTextFormatters.h"
#include "analyzer/axes/YMeterScale.h"
#include "support/StringPrinting.h"

TEST(MeterScale, NineLazyScales) {
  struct Row {
    int type;
    int marks;
    const char* first;
    const char* last;
  };
  // The counts fit one mark per unit: type 7 runs from -18 to 9 LU, which is 9 + 18 + 1 = 28
  // marks.
  const Row rows[] = {{1, 101, "0%", "100%"},      {2, 201, "-100%", "100%"},   {3, 122, "silence", "0 dB"},
                      {4, 97, "-48 dB", "48 dB"},  {5, 81, "-80 dB", "0 dB"},   {6, 41, "-40 dB", "0 dB"},
                      {7, 28, "-18 LU", "9 LU"},   {8, 55, "-36 LU", "18 LU"},  {9, 82, "-54 LU", "27 LU"}};
  YMeterScale scale;
  YAxisLayout layout;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.type);
    scale.SetType(row.type);
    // The axis is made on demand, so it must not exist before Layout has run for this type.
    EXPECT_EQ(scale.GetAxis(row.type), nullptr);
    EXPECT_TRUE(scale.Layout(nullptr, YAxisRect{0, 0, 9, 199}, 0, layout, YAxisLayoutOptions{0, false}, 0.0, 1.0, -1));
    const YGraphAxis* axis = scale.GetAxis(row.type);
    ASSERT_NE(axis, nullptr);
    ASSERT_EQ(axis->GetCount(), row.marks);
    EXPECT_EQ(Printable(axis->GetMark(0).caption.GetText()), row.first);
    EXPECT_EQ(Printable(axis->GetMark(row.marks - 1).caption.GetText()), row.last);
    layout.Clear();
  }
  // Both neighbours of the valid range 1 to 9 must fail and add nothing. The label count of 0
  // relies on the Clear after the last valid type.
  for (const int type : {0, -1, 10}) {
    scale.SetType(type);
    EXPECT_FALSE(scale.Layout(nullptr, YAxisRect{0, 0, 9, 199}, 0, layout, YAxisLayoutOptions{}, 0.0, 1.0, -1)) << type;
    EXPECT_EQ(layout.labels.GetCount(), 0);
  }
}

TEST(ValueTextFormatters, PercentAndDecibels) {
  YString text;
  PercentValueText(text, nullptr, 0.5);
  EXPECT_EQ(Printable(text), "50.0%");
  DecibelValueText(text, nullptr, 3.0);
  EXPECT_EQ(Printable(text), "+3.00 dB");
  DecibelValueText(text, nullptr, -12.5);
  EXPECT_EQ(Printable(text), "-12.50 dB");
}
