#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "gui/controls/ControlTestSupport.h"
#include "gui/controls/display/YDisplayElementOwner.h"
#include "gui/editors/modulators/YStepBarDisplay.h"
#include "gui/editors/modulators/YStepSequenceDisplay.h"
#include "gui/windows/CursorKinds.h"
#include "gui/windows/YInputEvent.h"
#include "modulation/generator/YSignalGenerator.h"
#include "gui/editors/modulators/PlotOwner.h"
#include "tests/support/RecordingDrawer.h"

// The step displays: which step a pointer sets and to what (snapped, fine, stamped with a type),
// how the right button and a focus loss end a gesture, the bars, and the curve's column maxima.
namespace step_sequence_display_test {
namespace {

struct StepChanges : YTrackedObject {
  std::vector<std::int32_t> steps;
  std::int32_t OnChanged(YBarChange& change) { return steps.push_back(change.bar), 0; }
};

class StepDisplayTest : public testing::Test {
 protected:
  StepDisplayTest() {
    std::fill(std::begin(values), std::end(values), 0.5);
    display.Values = values;
    display.Count = &count;
    display.Changed.AddHandler(&changes, &StepChanges::OnChanged);
  }
  bool Send(std::int32_t type, std::int32_t x, std::int32_t y, std::uint8_t modifiers = 0, std::int32_t pointer = 0) {
    YInputEvent event = MakeInput(type, x, y, modifiers);
    event.touchSlot = pointer;
    return display.OnEvent(owner, event);
  }
  PlotOwner owner;
  double values[32];
  std::int32_t count = 8;  // 40 pixels a step
  YStepSequenceDisplay display;
  StepChanges changes;
};

// Q levels: k = round-half-even((v − Min)(Q − 1) / range); rows 50 and 150 are the ties.
TEST_F(StepDisplayTest, APressSetsTheStepUnderThePointerSnappedToTheLevels) {
  struct Row {
    std::int32_t quantization;
    std::int32_t y;
    double value;
  };
  const Row rows[] = {{3, 0, 1.0},   {3, 50, 1.0},   {3, 60, 0.0},   {3, 100, 0.0}, {3, 150, -1.0},
                      {3, 200, -1.0}, {3, 260, -1.0}, {1, 60, 0.4},  {0, 150, -0.5}, {5, 60, 0.5},
                      {101, 62, 0.38}, {2, 99, 1.0},  {2, 101, -1.0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.quantization) + " at " + std::to_string(row.y));
    display.Quantization = row.quantization;
    EXPECT_TRUE(Send(YInputEvent::kLeftDown, 130, row.y));
    EXPECT_NEAR(values[3], row.value, 1e-6);
    EXPECT_TRUE(Send(YInputEvent::kLeftUp, 130, row.y));
  }
  // The value goes through single precision.
  display.Quantization = 1;
  Send(YInputEvent::kLeftDown, 130, 67);
  EXPECT_EQ(values[3], static_cast<double>(static_cast<float>(0.33)));
  Send(YInputEvent::kLeftUp, 130, 67);

  // With Quantization 3 a press anywhere leaves only −1, 0 or 1.
  display.Quantization = 3;
  for (std::int32_t y = -5; y <= 205; ++y) {
    Send(YInputEvent::kLeftDown, 10, y);
    ASSERT_TRUE(values[0] == -1.0 || values[0] == 0.0 || values[0] == 1.0) << y << ": " << values[0];
    Send(YInputEvent::kLeftUp, 10, y);
  }
  // A range of nothing does not snap (no 0 / 0).
  display.MinValue = display.MaxValue = 0.25;
  Send(YInputEvent::kLeftDown, 10, 30);
  EXPECT_EQ(values[0], 0.25);
}

TEST_F(StepDisplayTest, ADragSetsEveryStepItPassesAndStampsTheSelectedType) {
  YSignalGenerator generator;
  display.Generator = &generator;
  std::fill(std::begin(generator.Custom.StepTypes), std::end(generator.Custom.StepTypes), 2);
  struct Row {
    std::int32_t selected;
    std::int32_t type;  // that every touched step ends with
  };
  for (const Row& row : {Row{-1, 2}, Row{7, 7}, Row{36, 36}}) {
    SCOPED_TRACE(row.selected);
    display.SelectedType = row.selected;
    changes.steps.clear();
    // From step 1 to step 5 in 10-pixel moves, at the value 0.5.
    Send(YInputEvent::kLeftDown, 45, 50);
    for (std::int32_t x = 55; x <= 215; x += 10) Send(YInputEvent::kMouseMove, x, 50);
    Send(YInputEvent::kLeftUp, 215, 50);
    for (std::int32_t i = 0; i < 8; ++i) {
      const bool touched = i >= 1 && i <= 5;
      EXPECT_EQ(generator.Custom.StepTypes[i], touched ? row.type : 2) << i;
    }
    ASSERT_FALSE(changes.steps.empty());
    EXPECT_EQ(changes.steps.front(), 1);
    EXPECT_EQ(changes.steps.back(), 5);
    std::fill(std::begin(generator.Custom.StepTypes), std::end(generator.Custom.StepTypes), 2);
  }
  EXPECT_GT(owner.invalidations, 0);
}

// Ctrl: the step where the drag first reaches one stays locked; 0.001 × range a pixel moved up, the
// pointer put back at the anchor after each move, no snapping.
TEST_F(StepDisplayTest, ACtrlDragFineTunesTheFirstStepItReachesAndWarpsBack) {
  display.Quantization = 3;
  const std::uint8_t ctrl = YInputEvent::kControl;
  EXPECT_FALSE(Send(YInputEvent::kLeftDown, -10, 100, ctrl)) << "outside every step";
  EXPECT_TRUE(Send(YInputEvent::kMouseMove, 45, 100, ctrl)) << "no pixels moved: used, nothing changed";
  EXPECT_EQ(values[1], 0.5);
  EXPECT_TRUE(Send(YInputEvent::kMouseMove, 45, 90, ctrl));
  EXPECT_NEAR(values[1], 0.52, 1e-7);
  ASSERT_EQ(owner.warps.size(), 1u);
  EXPECT_EQ(owner.warps[0], (YPoint{-10, 100}));
  // Far into step 7 and 5 pixels up: still step 1.
  EXPECT_TRUE(Send(YInputEvent::kMouseMove, 300, 95, ctrl));
  EXPECT_NEAR(values[1], 0.53, 1e-7);
  EXPECT_EQ(values[7], 0.5);
  // A pen is not warped: its anchor follows it.
  Send(YInputEvent::kLeftUp, 300, 95, ctrl);
  Send(YInputEvent::kLeftDown, 130, 100, ctrl, 2);
  Send(YInputEvent::kMouseMove, 130, 80, ctrl, 2);
  Send(YInputEvent::kMouseMove, 130, 70, ctrl, 2);
  EXPECT_NEAR(values[3], 0.5 + 0.04 + 0.02, 1e-7);
  EXPECT_EQ(owner.warps.size(), 2u) << "only the mouse's moves warp";
  Send(YInputEvent::kLeftUp, 130, 70, ctrl, 2);
  // The fine value stops at the range: 50 pixels are 0.1 a move.
  Send(YInputEvent::kLeftDown, 130, 100, ctrl);
  for (std::int32_t i = 0; i < 10; ++i) Send(YInputEvent::kMouseMove, 130, 50, ctrl);
  EXPECT_EQ(values[3], 1.0);
}

TEST_F(StepDisplayTest, TheRightButtonResetsWithCtrlAndAFocusLossEndsEveryGesture) {
  display.DefaultValue = -0.25;
  // Exactly Ctrl resets the step under the pointer; a move with the right button held resets the
  // next one too.
  EXPECT_TRUE(Send(YInputEvent::kRightDown, 50, 50, YInputEvent::kControl));
  EXPECT_EQ(values[1], -0.25);
  EXPECT_TRUE(Send(YInputEvent::kMouseMove, 90, 50, YInputEvent::kControl));
  EXPECT_EQ(values[2], -0.25);
  EXPECT_TRUE(Send(YInputEvent::kRightUp, 90, 50));
  EXPECT_FALSE(Send(YInputEvent::kRightUp, 90, 50)) << "no right button down";
  EXPECT_FALSE(Send(YInputEvent::kMouseMove, 130, 50, YInputEvent::kControl)) << "nothing held";
  EXPECT_EQ(values[3], 0.5);

  // A focus loss in the middle of a drag: the next move changes nothing.
  Send(YInputEvent::kLeftDown, 10, 0);
  EXPECT_EQ(values[0], 1.0);
  EXPECT_EQ(display.GetCursorShape(owner, {10, 0}), kCursorPen);
  EXPECT_FALSE(Send(YInputEvent::kFocusLost, 0, 0));
  EXPECT_FALSE(Send(YInputEvent::kMouseMove, 50, 0));
  EXPECT_EQ(values[1], -0.25);
  EXPECT_EQ(display.GetCursorShape(owner, {10, 0}), -1);

  // Pointers past the sixteenth are not the display's.
  EXPECT_FALSE(Send(YInputEvent::kLeftDown, 170, 0, 0, 16));
  EXPECT_FALSE(Send(YInputEvent::kLeftDown, 170, 0, 0, -1));
  EXPECT_EQ(values[4], 0.5);
}

// A stored count past 32 is read as 32; steps under one pixel draw nothing.
TEST_F(StepDisplayTest, BarsStandOnTheDefaultValueAndNeedAPixelAStep) {
  struct ColouredDrawer : RecordingDrawer {
    std::uint32_t GetStyleColor(std::int32_t index) override {
      RecordingDrawer::GetStyleColor(index);
      return 0xC8102030u;
    }
    std::vector<std::string> Fills() const {
      std::vector<std::string> found;
      for (const std::string& call : calls)
        if (call.rfind("FillRectangle ", 0) == 0) found.push_back(call);
      return found;
    }
  };
  count = 4;
  owner.plot = {0, 0, 99, 100};
  values[0] = 1.0, values[1] = -1.0, values[2] = 0.0, values[3] = 0.5;
  ColouredDrawer drawer;
  display.Paint(owner, drawer);
  // Steps from the nearest pixels of 0, 24.75, 49.5, 74.25 and 99, each ending before the next
  // and inset by one; alpha (201 × 220) >> 8 = 172; from row 50 (value 0).
  const std::vector<std::string> expected = {
      "FillRectangle (1,0,23,50) 0xac102030 1", "FillRectangle (26,50,48,100) 0xac102030 1",
      "FillRectangle (51,50,72,50) 0xac102030 1", "FillRectangle (75,25,97,50) 0xac102030 1"};
  EXPECT_EQ(drawer.Fills(), expected);

  display.StepFlags = YStepBarDisplay::kStepsAlongX;
  ColouredDrawer alternating;
  display.Paint(owner, alternating);
  ASSERT_EQ(alternating.Fills().size(), 4u);
  // ((172 + 1) × 100) >> 8 = 67 and ((172 + 1) × 80) >> 8 = 54.
  EXPECT_NE(alternating.Fills()[0].find("0x43102030"), std::string::npos);
  EXPECT_NE(alternating.Fills()[1].find("0x36102030"), std::string::npos);

  struct Row {
    std::int32_t count;
    std::int32_t width;
    std::size_t bars;
  };
  for (const Row& row : {Row{32, 31, 0}, Row{32, 32, 32}, Row{40, 64, 32}, Row{0, 64, 0}, Row{-3, 64, 0}}) {
    SCOPED_TRACE(std::to_string(row.count) + " on " + std::to_string(row.width));
    count = row.count;
    owner.plot = {0, 0, row.width - 1, 100};
    ColouredDrawer rows;
    display.Paint(owner, rows);
    EXPECT_EQ(rows.Fills().size(), row.bars);
    // A press on the last step of a count past 32 sets step 31.
    if (row.count > 32) {
      Send(YInputEvent::kLeftDown, row.width - 2, 0);
      EXPECT_EQ(values[31], 1.0);
    }
  }
}

// Every sample belongs to exactly one column and the column keeps the largest: no single-sample
// peak is lost, checked against a plain maximum over each column's share.
TEST_F(StepDisplayTest, ColumnMaximaKeepEveryPeak) {
  std::mt19937 random(17);
  std::uniform_real_distribution<float> noise(-0.5f, 0.5f);
  std::vector<float> samples(YSignalGenerator::kLength);
  for (float& s : samples) s = noise(random);
  for (std::int32_t peak : {0, 1, 777, 4096, 8191}) samples[peak] = 1.0f + peak * 1e-6f;
  for (std::int32_t pixels : {200, 1600, 8192, 9000}) {
    SCOPED_TRACE(pixels);
    std::vector<float> maxima(pixels);
    YStepSequenceDisplay::ColumnMaxima(samples.data(), YSignalGenerator::kLength, pixels, 0, pixels, maxima.data());
    std::int64_t previous = -1;
    for (std::int32_t c = 0; c < pixels; ++c) {
      const std::int64_t j = static_cast<std::int64_t>(c) * YSignalGenerator::kLength / pixels;
      float expected = samples[j];
      for (std::int64_t k = previous + 1; c > 0 && k <= j; ++k) expected = std::max(expected, samples[k]);
      ASSERT_EQ(maxima[c], expected) << c;
      previous = j;
    }
    if (pixels <= YSignalGenerator::kLength) {
      for (std::int32_t peak : {1, 777, 4096}) {
        EXPECT_NE(std::find(maxima.begin(), maxima.end(), samples[peak]), maxima.end()) << peak;
      }
    }
  }
}

// The curve: the generator's steps, one point per column at (s + 1) / 2 of the view, filled to the
// middle and drawn 2 pixels wide in the element's colour.
TEST_F(StepDisplayTest, WithAGeneratorTheCurveShowsTheRenderedSteps) {
  struct CurveDrawer : RecordingDrawer {
    std::uint32_t GetStyleColor(std::int32_t index) override {
      RecordingDrawer::GetStyleColor(index);
      return 0xFF406080u;
    }
    void PaintHorizontalPolyLine(std::span<const YPointF> points, const YPen& pen, YPoint offset) override {
      RecordingDrawer::PaintHorizontalPolyLine(points, pen, offset);
      curve.assign(points.begin(), points.end());
      line = pen;
    }
    std::vector<YPointF> curve;
    YPen line;
  };
  YSignalGenerator generator;
  generator.Custom.StepItemCount = 4;
  count = 4;
  values[0] = 1.0, values[1] = -1.0, values[2] = 0.0, values[3] = 0.5;
  display.Generator = &generator;
  owner.plot = {0, 0, 99, 100};
  CurveDrawer drawer;
  display.Paint(owner, drawer);
  ASSERT_EQ(drawer.curve.size(), 100u);
  EXPECT_EQ(drawer.line.width, 2);
  EXPECT_EQ(drawer.line.color, 0xFF406080u);
  // Rows of the values 1, −1, 0 and 0.5 on a 101-pixel plot.
  const double rows[] = {0.0, 100.0, 50.0, 25.0};
  for (std::int32_t c = 1; c < 100; ++c) {
    if (c % 25 == 0) continue;  // a column that takes the step before's last samples too
    EXPECT_NEAR(drawer.curve[c].y, rows[c / 25], 1e-9) << c;
  }
  bool filled = false;
  for (const std::string& call : drawer.calls) filled |= call.rfind("PaintHorizontalGraph", 0) == 0 && call.find(" 50 ") != std::string::npos;
  EXPECT_TRUE(filled) << "filled to the middle row";
}

}  // namespace
}  // namespace step_sequence_display_test
