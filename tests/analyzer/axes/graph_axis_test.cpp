/*
 * Checks the graph axes in two stages: first the marks an axis generates, with their captions,
 * positions from 0 to 1 and levels, then the labels and lines that Layout makes of them for a
 * pixel rectangle. Level 0 marks are the major ones and higher levels are finer. Expected counts
 * follow from the step subdivision that the first test pins down, so a change there shows up in
 * many of the later numbers. A fake measurer with fixed character sizes makes the label rectangles
 * computable by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "analyzer/axes/SubdivideStep.h"
#include "analyzer/axes/YBeatAxis.h"
#include "analyzer/axes/YCaptionMeasurer.h"
#include "analyzer/axes/YFrequencyAxis.h"
#include "analyzer/axes/YGraphAxis.h"
#include "analyzer/axes/YLevelAxis.h"
#include "support/StringPrinting.h"

namespace {

std::string LabelOf(const YAxisMark& mark) { return Printable(mark.caption.GetText()); }

// Marks without a caption yield an empty string, so an index into the result is also the index of
// the mark; the search for "1k" below relies on that.
std::vector<std::string> Labels(const YGraphAxis& axis) {
  std::vector<std::string> labels;
  for (int i = 0; i < axis.GetCount(); ++i) labels.push_back(LabelOf(axis.GetMark(i)));
  return labels;
}

int CountLevel(const YGraphAxis& axis, int level) {
  int n = 0;
  for (int i = 0; i < axis.GetCount(); ++i) n += axis.GetMark(i).level == level ? 1 : 0;
  return n;
}

// Six pixels per character and ten per line, in whatever font.
struct FakeMeasurer : YCaptionMeasurer {
  // A caption of three characters is 18 pixels wide. Each call records its font, so a test can
  // tell how many captions were measured as well as in which font.
  void MeasureCaption(const YCaption& caption, std::int32_t& width, std::int32_t& height) override {
    width = 6 * caption.GetText().GetLength();
    height = 10;
    fonts.push_back(caption.FontIndex);
  }
  std::vector<int> fonts;
};

// Layout labels point to marks, so their texts are read through the pointers, in the order the
// layout holds them.
std::vector<std::string> LabelTexts(const YAxisLayout& layout) {
  std::vector<std::string> texts;
  for (const YAxisMark* label : layout.labels) texts.push_back(LabelOf(*label));
  return texts;
}

}  // namespace

TEST(SubdivideStep, Table) {
  struct Row {
    int major;
    int level1;
    int level2;
    int finest;
  };
  // In each row with a positive major step, every finer step divides the coarser one, as in 180,
  // 60, 10, 2, so coarse marks coincide with fine ones. Steps repeat once nothing finer is wanted
  // (14, 7, 7, 7), and a major step of 0 gives ones.
  const Row rows[] = {{1, 1, 1, 1},     {9, 1, 1, 1},       {10, 2, 1, 1},     {12, 2, 1, 1},    {20, 5, 1, 1},
                      {25, 5, 1, 1},    {50, 10, 2, 1},     {60, 20, 5, 1},    {100, 20, 5, 1},  {180, 60, 10, 2},
                      {30, 6, 1, 1},    {40, 8, 1, 1},      {90, 18, 3, 1},    {120, 24, 4, 1},  {1000, 200, 40, 8},
                      {11, 11, 11, 11}, {22, 11, 11, 11},   {500, 100, 20, 4}, {14, 7, 7, 7},    {0, 1, 1, 1}};
  for (const Row& row : rows) {
    const YAxisSteps steps = SubdivideStep(row.major);
    EXPECT_EQ(steps.level1, row.level1) << row.major;
    EXPECT_EQ(steps.level2, row.level2) << row.major;
    EXPECT_EQ(steps.finest, row.finest) << row.major;
  }
}

TEST(GraphAxis, FrequencyAxes) {
  const YFrequencyAxis audible(20, 20000);
  ASSERT_EQ(audible.GetCount(), 57);
  EXPECT_EQ(LabelOf(audible.GetMark(0)), "20");
  EXPECT_DOUBLE_EQ(audible.GetMark(0).position, 0.0);
  EXPECT_EQ(LabelOf(audible.GetMark(56)), "20k");
  EXPECT_DOUBLE_EQ(audible.GetMark(56).position, 1.0);
  const std::vector<std::string> labels = Labels(audible);
  const auto kilo = std::find(labels.begin(), labels.end(), "1k");
  ASSERT_NE(kilo, labels.end());
  const YAxisMark& thousand = audible.GetMark(static_cast<int>(kilo - labels.begin()));
  // Positions are logarithmic: log(1000 / 20) / log(20000 / 20) = 1.699 / 3 = 0.5663.
  EXPECT_NEAR(thousand.position, 0.5663, 1e-4);
  EXPECT_EQ(thousand.level, 0);
  EXPECT_EQ(thousand.caption.GetAlignment(), YCaption::kSingleLineCentred);

  const YFrequencyAxis full(1, 20000);
  // Twenty marks, 1 to 15, lie below 20, which is why this axis has 77 and the audible one 57.
  ASSERT_EQ(full.GetCount(), 77);
  const std::vector<std::string> all = Labels(full);
  EXPECT_EQ(all[0], "1");
  EXPECT_EQ(all[1], "1.5");
  // Eighteen marks fill a decade up to 10k, so 1.5, 15 and 1.5k sit at 1, 19 and 55. Above 10k the
  // spacing widens and 12k directly follows.
  EXPECT_EQ(all[19], "15");
  EXPECT_EQ(all[53], "950");
  EXPECT_EQ(all[55], "1.5k");
  EXPECT_EQ(all[73], "12k");
  EXPECT_EQ(CountLevel(full, 0), 14);
  EXPECT_EQ(CountLevel(full, 1), 24);
  EXPECT_EQ(CountLevel(full, 2), 39);

  // A logarithmic axis can't start at 0, and equal ends leave no span; both give an axis without
  // marks.
  EXPECT_EQ(YFrequencyAxis(0, 100).GetCount(), 0);
  EXPECT_EQ(YFrequencyAxis(100, 100).GetCount(), 0);
}

TEST(GraphAxis, IntegerRules) {
  YGraphAxis percent;
  percent.SetPercent(0, 100, 20);
  ASSERT_EQ(percent.GetCount(), 101);
  // Step 20 subdivides to 5, 1 and 1. Multiples of 20 make 6 marks, the other multiples of 5 make
  // 21 - 6 = 15, and the remaining 80 are level 2. Level 3 stays empty because its step equals
  // that of level 2.
  EXPECT_EQ(CountLevel(percent, 0), 6);
  EXPECT_EQ(CountLevel(percent, 1), 15);
  EXPECT_EQ(CountLevel(percent, 2), 80);
  EXPECT_EQ(CountLevel(percent, 3), 0);
  EXPECT_EQ(LabelOf(percent.GetMark(40)), "40%");
  EXPECT_DOUBLE_EQ(percent.GetMark(40).position, 0.4);

  percent.SetPercent(-100, 100, 50);
  EXPECT_EQ(percent.GetCount(), 201);
  EXPECT_EQ(LabelOf(percent.GetMark(0)), "-100%");
  // Step 50 subdivides to 10, 2 and 1, and mark i stands for i - 100: marks 50, 60, 62 and 61 are
  // -50, -40, -38 and -39, one for each level.
  EXPECT_EQ(percent.GetMark(50).level, 0);
  EXPECT_EQ(percent.GetMark(60).level, 1);
  EXPECT_EQ(percent.GetMark(62).level, 2);
  EXPECT_EQ(percent.GetMark(61).level, 3);

  YGraphAxis steps;
  steps.SetSteps(1, 9, 1);
  // The end value 9 closes the range and gets a mark without a caption, so eight steps need nine
  // marks.
  ASSERT_EQ(Labels(steps), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", ""}));
  for (int i = 0; i < 8; ++i) EXPECT_DOUBLE_EQ(steps.GetMark(i).position, i / 8.0);
  EXPECT_DOUBLE_EQ(steps.GetMark(8).position, 1.0);
  EXPECT_EQ(steps.GetMark(8).level, 0);

  YGraphAxis unit;
  unit.SetLinearWithUnit(-25.0, 0.0, 10, "dB");
  // The first mark is -20, not the start -25, and lies at (-20 + 25) / 25 = 0.2.
  EXPECT_EQ(LabelOf(unit.GetMark(0)), "-20 dB");
  EXPECT_DOUBLE_EQ(unit.GetMark(0).position, 0.2);
  EXPECT_EQ(LabelOf(unit.GetMark(unit.GetCount() - 1)), "0 dB");
  unit.SetLinearWithUnit(5.0, 48.0, 6, YString());
  EXPECT_EQ(LabelOf(unit.GetMark(0)), "5");
  // Whole values from 5 to 48 make 44 marks; the start is marked although it is no multiple of 6.
  // An empty unit leaves the bare number as caption.
  EXPECT_EQ(unit.GetCount(), 44);
}

TEST(GraphAxis, LevelTimeAndBeatAxes) {
  const YLevelAxis level(0);
  // One mark for silence and 121 for -120 to 0 dB, so mark i from 1 on stands for i - 121 dB.
  ASSERT_EQ(level.GetCount(), 122);
  EXPECT_EQ(LabelOf(level.GetMark(0)), "silence");
  EXPECT_EQ(level.GetMark(0).position, 0.0);
  EXPECT_EQ(LabelOf(level.GetMark(1)), "-120 dB");
  // Positions follow 10^(dB / 40), here 10^-3. Silence sits at exactly 0, which the formula itself
  // never reaches.
  EXPECT_NEAR(level.GetMark(1).position, 0.001, 1e-12);
  EXPECT_EQ(LabelOf(level.GetMark(121)), "0 dB");
  EXPECT_NEAR(level.GetMark(121).position, 1.0, 1e-12);
  const YAxisMark& minus6 = level.GetMark(115);
  EXPECT_EQ(LabelOf(minus6), "-6 dB");
  EXPECT_NEAR(minus6.position, std::pow(10.0, -6.0 / 40.0), 1e-12);
  EXPECT_EQ(minus6.level, 0);
  EXPECT_EQ(level.GetMark(118).level, 1);
  EXPECT_EQ(level.GetMark(119).level, 2);

  YGraphAxis time;
  time.SetTime(0.0, 2.0, 0.5, YGraphAxis::kNoEnd);
  // 500 ms subdivides to 100, 20 and 4 ms.
  ASSERT_EQ(time.GetCount(), 501);
  // Marks are 4 ms apart: mark 125 is 500 ms, 25 is 100 ms, 5 is 20 ms and 1 is 4 ms.
  EXPECT_EQ(time.GetMark(125).level, 0);
  EXPECT_EQ(time.GetMark(25).level, 1);
  EXPECT_EQ(time.GetMark(5).level, 2);
  EXPECT_EQ(time.GetMark(1).level, 3);
  EXPECT_DOUBLE_EQ(time.GetMark(250).position, 0.5);
  time.SetTime(0.0, 2.0, 0.5, 4.0);
  // Mark 250 is still at 1 s, but positions now scale to the given end of 4 s, so it moves from
  // 1/2 to 1/4.
  EXPECT_DOUBLE_EQ(time.GetMark(250).position, 0.25);
  time.SetTime(0.0, 1.0, 0.2500001, YGraphAxis::kNoEnd);
  // This step is not a whole number of milliseconds and gets no subdivision. Only 0 and its first
  // three multiples remain, as the fourth would pass 1 s.
  ASSERT_EQ(time.GetCount(), 4);
  EXPECT_NEAR(time.GetMark(3).position, 0.7500003, 1e-12);
  EXPECT_EQ(time.GetMark(3).level, 0);

  const YBeatAxis beats;
  ASSERT_EQ(beats.GetCount(), 17);
  EXPECT_EQ(LabelOf(beats.GetMark(4)), "2");
  EXPECT_DOUBLE_EQ(beats.GetMark(4).position, 0.25);
  // Four marks make a beat and both parts of the caption count from 1: mark 6 is the third quarter
  // of the second beat. Mark 16 only closes the bar.
  EXPECT_EQ(LabelOf(beats.GetMark(6)), "2.3");
  EXPECT_DOUBLE_EQ(beats.GetMark(6).position, 6.0 / 16.0);
  EXPECT_EQ(beats.GetMark(6).level, 1);
  EXPECT_EQ(LabelOf(beats.GetMark(16)), "");
  EXPECT_EQ(beats.GetMark(16).position, 1.0);
}

TEST(GraphAxis, RangesWithoutStepsOrSpanAreEmpty) {
  YGraphAxis axis;
  // The axis starts out filled, so the first check also proves that a rejected range removes the
  // marks already there.
  axis.SetPercent(0, 100, 20);
  const auto empty = [&axis](const char* what) { EXPECT_EQ(axis.GetCount(), 0) << what; };
  axis.SetPercent(0, 100, 0);
  empty("step 0");
  axis.SetLinear(0, 100, -5);
  empty("negative step");
  axis.SetLinear(7, 7, 1);
  empty("from = to");
  axis.SetSteps(9, 1, 1);
  empty("reversed steps");
  axis.SetLinearWithUnit(3.0, 3.0, 1, "dB");
  empty("equal ends");
  axis.SetLinearWithUnit(0.0, NAN, 1, "dB");
  empty("NaN end");
  axis.SetTime(1.0, 1.0, 0.1, YGraphAxis::kNoEnd);
  empty("equal times");
  axis.SetTime(0.0, 1.0, 0.0, YGraphAxis::kNoEnd);
  empty("time step 0");
  axis.SetTime(0.0, 1.0, 0.5, -2.0);
  empty("end before start");

  YAxisLayout layout;
  // Without marks there is nothing to lay out, and Layout reports that with false.
  EXPECT_FALSE(axis.Layout(nullptr, YAxisRect{0, 0, 99, 9}, YGraphAxis::kHorizontal, layout, {}, 0.0, 1.0, -1));
}

TEST(GraphAxisLayout, UnzoomedOnlyMajorMarksGetLabelsAndLevelOneBecomesLines) {
  YFrequencyAxis axis(20, 20000);
  FakeMeasurer measurer;
  YAxisLayout layout;
  const YAxisRect rect{0, 50, 1999, 59};
  EXPECT_TRUE(axis.Layout(&measurer, rect, YGraphAxis::kHorizontal, layout, YAxisLayoutOptions{4, true}, 0.0,
                          1.0, 3));
  EXPECT_EQ(LabelTexts(layout),
            (std::vector<std::string>{"20", "50", "100", "200", "500", "1k", "2k", "5k", "10k", "20k"}));
  // Labels come out in pixel order, even though the last mark gets its room before the inner ones.
  for (int i = 1; i < layout.labels.GetCount(); ++i) EXPECT_LT(layout.labels[i - 1]->pixel, layout.labels[i]->pixel);
  const YAxisMark& first = *layout.labels[0];
  EXPECT_EQ(first.labelRect.left, 0);
  // Both edges belong to the rectangle: "20" is 12 pixels wide and covers 0 to 11. The end labels
  // are shifted inwards to stay inside, so "20k" covers 1982 to 1999.
  EXPECT_EQ(first.labelRect.right, 11);
  EXPECT_EQ(first.labelRect.top, 50);
  EXPECT_EQ(first.labelRect.bottom, 59);
  const YAxisMark& last = *layout.labels[9];
  EXPECT_EQ(last.labelRect.right, 1999);
  EXPECT_EQ(last.labelRect.left, 1999 - 18 + 1);
  // Every major mark found room for its label, so none of them adds a line, and level 2 marks are
  // left out at this zoom.
  ASSERT_EQ(layout.lines.GetCount(), CountLevel(axis, 1));
  for (const YAxisLine& line : layout.lines) EXPECT_NEAR(line.pixel, line.position * 1999, 1e-9);
  // Only the marks that may carry labels are measured, in the font asked for.
  EXPECT_EQ(measurer.fonts.size(), static_cast<std::size_t>(CountLevel(axis, 0)));
  for (int font : measurer.fonts) EXPECT_EQ(font, 3);
}

TEST(GraphAxisLayout, ALabelTooCloseToAPlacedOneBecomesALine) {
  YGraphAxis axis;
  axis.SetPercent(0, 100, 20);
  FakeMeasurer measurer;
  YAxisLayout layout;
  // 0% … 100% on 100 pixels: "20%" would start at 10, inside the gap after "0%" (0 … 11), and
  // "80%" would end at 87, inside the gap before "100%" (76 … 99).
  axis.Layout(&measurer, YAxisRect{0, 0, 99, 9}, YGraphAxis::kHorizontal, layout, YAxisLayoutOptions{2, true}, 0.0,
              1.0, -1);
  EXPECT_EQ(LabelTexts(layout), (std::vector<std::string>{"0%", "40%", "60%", "100%"}));
  std::vector<double> majorLines;
  for (const YAxisLine& line : layout.lines) {
    if (std::fabs(line.position - 0.2) < 1e-12 || std::fabs(line.position - 0.8) < 1e-12) majorLines.push_back(line.position);
  }
  EXPECT_EQ(majorLines, (std::vector<double>{0.2, 0.8}));
  // The two crowded-out major marks join the 15 level 1 marks, 17 lines in all.
  EXPECT_EQ(layout.lines.GetCount(), 2 + CountLevel(axis, 1));

  // A second layout appends labels and replaces lines.
  axis.Layout(nullptr, YAxisRect{0, 0, 99, 9}, YGraphAxis::kHorizontal, layout, YAxisLayoutOptions{0, false}, 0.0,
              1.0, -1);
  // No measurer is passed this time, so no label is crowded out and all six major marks are
  // appended to the four from before.
  EXPECT_EQ(layout.labels.GetCount(), 4 + 6);
  EXPECT_EQ(layout.lines.GetCount(), CountLevel(axis, 1));
  layout.Clear();
  EXPECT_EQ(layout.labels.GetCount(), 0);
  EXPECT_EQ(layout.lines.GetCount(), 0);
}

TEST(GraphAxisLayout, VerticalLabelsGrowAwayFromTheEnds) {
  YGraphAxis axis;
  axis.SetLinear(0, 10, 5);
  FakeMeasurer measurer;
  YAxisLayout layout;
  const YAxisRect rect{5, 100, 50, 299};
  axis.Layout(&measurer, rect, 0, layout, YAxisLayoutOptions{1, true}, 0.0, 1.0, -1);
  ASSERT_EQ(LabelTexts(layout), (std::vector<std::string>{"0", "5", "10"}));
  const YAxisMark& bottom = *layout.labels[0];
  // Vertical axes run upwards: position 0 lies on the bottom edge 299 and position 1 on the top
  // edge 100. The end labels extend into the rectangle, while the middle one is centred on its
  // mark.
  EXPECT_EQ(bottom.pixel, 299.0);
  EXPECT_EQ(bottom.labelRect.top, 290);
  EXPECT_EQ(bottom.labelRect.bottom, 299);
  EXPECT_EQ(bottom.labelRect.left, 5);
  EXPECT_EQ(bottom.labelRect.right, 50);
  const YAxisMark& top = *layout.labels[2];
  EXPECT_EQ(top.pixel, 100.0);
  EXPECT_EQ(top.labelRect.top, 100);
  EXPECT_EQ(top.labelRect.bottom, 109);
  const YAxisMark& middle = *layout.labels[1];
  // The mark lies at 299 - 0.5 * 199 = 199.5, and its ten pixels cover 196 to 205.
  EXPECT_EQ(middle.labelRect.top, 299 - 99 - 4);
  EXPECT_EQ(middle.labelRect.bottom, 299 - 99 + 5);
  for (const YAxisLine& line : layout.lines) EXPECT_NEAR(line.pixel, 299 - line.position * 199, 1e-9);
}

TEST(GraphAxisLayout, ZoomingShowsFinerLevelsInsideTheView) {
  YGraphAxis axis;
  axis.SetPercent(0, 100, 20);
  YAxisLayout layout;
  FakeMeasurer measurer;
  // A span of 0.2 labels levels 0 to 2, 50 pixels apart.
  EXPECT_TRUE(axis.Layout(&measurer, YAxisRect{0, 0, 999, 9}, YGraphAxis::kHorizontal, layout,
                          YAxisLayoutOptions{0, true}, 0.4, 0.6, -1));
  int inside = 0;
  for (const YAxisMark* label : layout.labels) {
    // The tolerance keeps the marks at 40% and 60% in the count if rounding puts them a hair
    // outside the view.
    if (label->position >= 0.4 - 1e-12 && label->position <= 0.6 + 1e-12) ++inside;
  }
  // From 40% to 60% by single percents. The widest caption here takes 18 of the 50 pixels between
  // marks, so none is crowded out.
  EXPECT_EQ(inside, 21);
  // Marks of the first and last always come; level 3 does not exist here, so no lines.
  EXPECT_EQ(layout.labels.GetCount(), 2 + 21);
  EXPECT_EQ(layout.lines.GetCount(), 0);

  // A narrow view between the marks of a coarse axis shows none of them: not worth drawing.
  YGraphAxis coarse;
  coarse.SetLinear(0, 100, 50);
  YAxisLayout narrow;
  // Marks at whole values lie on hundredths of this range, and none falls between 0.411 and 0.419.
  EXPECT_FALSE(coarse.Layout(nullptr, YAxisRect{0, 0, 999, 9}, YGraphAxis::kHorizontal, narrow,
                             YAxisLayoutOptions{0, false}, 0.411, 0.419, -1));
  // A view without any span is refused as well, even though a mark lies exactly at 0.5.
  EXPECT_FALSE(coarse.Layout(nullptr, YAxisRect{0, 0, 999, 9}, YGraphAxis::kHorizontal, narrow,
                             YAxisLayoutOptions{0, false}, 0.5, 0.5, -1));
}

TEST(GraphAxisLayout, AFontIndexMakesTheAxisCaptionsPrivate) {
  YGraphAxis axis;
  axis.SetLinear(0, 2, 1);
  YAxisLayout before;
  axis.Layout(nullptr, YAxisRect{0, 0, 99, 9}, YGraphAxis::kHorizontal, before, YAxisLayoutOptions{0, false}, 0.0,
              1.0, -1);
  FakeMeasurer measurer;
  YAxisLayout after;
  axis.Layout(&measurer, YAxisRect{0, 0, 99, 9}, YGraphAxis::kHorizontal, after, YAxisLayoutOptions{0, true}, 0.0,
              1.0, 3);
  // Laying out with a font index writes it into the captions of the axis itself, not just into the
  // new layout.
  EXPECT_EQ(axis.GetMark(0).caption.Get().FontIndex, 3);
  EXPECT_EQ(after.labels[0]->caption.Get().FontIndex, 3);
  // The earlier layout must keep the captions it was made with, so a font chosen for one layout
  // can't alter another that is still in use.
  EXPECT_EQ(before.labels[0]->caption.Get().FontIndex, -1);
}
