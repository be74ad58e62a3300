#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/controls/base/ExecuteOnChange.h"
#include "gui/controls/standard/YButton.h"
#include "gui/controls/standard/YValueButton.h"
#include "gui/editors/graph/EnvelopeViewFixture.h"
#include "gui/editors/graph/YEnvelopeGraphMenu.h"
#include "gui/editors/modulators/PlotOwner.h"
#include "gui/editors/modulators/YEnvelopeStepSequenceDialog.h"
#include "gui/editors/modulators/YStepSequenceEditor.h"
#include "gui/windows/YInputEvent.h"
#include "values/YIntValue.h"
#include "tests/support/StringPrinting.h"

// The envelope menu's "Step sequencer" through the step sequencer window: what it opens on, what
// an edit makes of the envelope, Cancel, and counts out of range.
namespace envelope_step_sequence_dialog_test {
namespace {

using Menu = YEnvelopeGraphMenu;

// What the window showed when it opened.
struct Opened {
  std::int32_t count = 0;
  std::vector<double> values;
  double minimum = 0.0, maximum = 0.0, base = 0.0;
  std::string lowestLabel, highestLabel;
  double graphMinimum = 0.0, graphMaximum = 0.0;
};

std::string Label(const YGraphAxis& axis, std::int32_t mark) {
  return Printable(YCaption::GetText(axis.GetMark(mark).caption));
}

class EnvelopeStepSequenceDialogTest : public EnvelopeViewTest {
 protected:
  void SetUp() override {
    EnvelopeViewTest::SetUp();
    SetStepSequenceDialog(&dialog);
    Envelope().MinY = -0.5;
    Envelope().MaxY = 1.5;
    Envelope().BaseValue = 0.25;
    Envelope().AddPoint(0.0, 0.2);
    Envelope().AddPoint(1.0, 0.8);
    Envelope().Update();
  }
  void TearDown() override {
    menu.reset();
    SetStepSequenceDialog(nullptr);
    EnvelopeViewTest::TearDown();
  }
  Menu& Open() {
    std::vector<std::int32_t> all;
    view->CollectTargets(all);
    menu = std::make_unique<Menu>(*editor, *view, YPoint{200, 150}, std::move(all), true);
    return *menu;
  }
  // Runs the menu's item; act edits the open window and gives its result.
  void Run(const std::function<std::int32_t(YStepSequenceEditor&)>& act) {
    dialog.RunWindow = [&](YStepSequenceEditor& window) {
      YStepSequenceDisplay& display = window.GetDisplay();
      const YGraphAxis& percent = window.GetPercentAxis();
      opened = {*display.Count,
                {display.Values, display.Values + 32},
                display.MinValue,
                display.MaxValue,
                display.DefaultValue,
                Label(percent, 0),
                Label(percent, percent.GetCount() - 1),
                window.GetGraph()->Y.Range.minimum,
                window.GetGraph()->Y.Range.maximum};
      EXPECT_EQ(window.GetGraph()->Y.Axis, &percent);
      EXPECT_TRUE(dialog.IsOpen());
      double spare[32] = {};
      std::int32_t spareCount = 4;
      EXPECT_FALSE(dialog.Edit(window, spareCount, spare, 0.0, 1.0, 0.0)) << "never two at once";
      return act(window);
    };
    YControlEventArgs args;
    menu->OnStepSequencer(args);
    EXPECT_FALSE(dialog.IsOpen());
  }
  static void SetCount(YStepSequenceEditor& window, std::int32_t count) {
    dynamic_cast<YIntValue&>(*window.GetCountEditor()->GetValue()).Assign(count);
    ExecuteOnChange(*window.GetCountEditor());
  }
  // A press and release on the window's steps over a plot of 320 x 201 pixels.
  static void Press(YStepSequenceEditor& window, std::int32_t x, std::int32_t y) {
    PlotOwner plot;
    for (const std::int32_t type : {YInputEvent::kLeftDown, YInputEvent::kLeftUp}) {
      YInputEvent event = MakeInput(type, x, y, 0);
      window.GetDisplay().OnEvent(plot, event);
    }
  }
  std::vector<std::pair<double, double>> Points() {
    std::vector<std::pair<double, double>> points;
    for (const YControlPoint* p : Envelope().Points) points.push_back({p->X, p->Y});
    return points;
  }

  YEnvelopeStepSequenceDialog dialog;
  std::unique_ptr<Menu> menu;
  Opened opened;
};

// Steps 0..n-1 over MinX..MaxX: n + 1 stairs, the last repeating the last value.
std::vector<std::pair<double, double>> NaiveStairs(const std::vector<double>& values, std::int32_t n, double minX,
                                                   double maxX) {
  std::vector<std::pair<double, double>> points;
  for (std::int32_t i = 0; i <= n; ++i)
    points.push_back({minX + (maxX - minX) * i / n, values[std::size_t(i < n ? i : n - 1)]});
  return points;
}

TEST_F(EnvelopeStepSequenceDialogTest, TheItemIsEnabledOnlyWithTheDialogInstalled) {
  EXPECT_TRUE(Open().StepSequencerButton->HasFlag(flags::kEnabled));
  SetStepSequenceDialog(nullptr);
  EXPECT_FALSE(Open().StepSequencerButton->HasFlag(flags::kEnabled));
}

TEST_F(EnvelopeStepSequenceDialogTest, TheWindowShowsTheEnvelopesStepsInItsRange) {
  Open();
  view->StepCount = 5;
  for (std::int32_t i = 0; i < 32; ++i) view->StepValues[i] = 0.05 * i;
  const std::vector<double> steps(view->StepValues, view->StepValues + 32);
  Run([](YStepSequenceEditor&) { return 2; });
  EXPECT_EQ(opened.count, 5);
  std::vector<double> held = steps;
  held[31] = 1.5;  // 1.55, above the range
  EXPECT_EQ(opened.values, held);
  EXPECT_EQ(opened.minimum, -0.5);
  EXPECT_EQ(opened.maximum, 1.5);
  EXPECT_EQ(opened.base, 0.25) << "the bars stand on the base line";
  EXPECT_EQ(opened.lowestLabel, "-50%");
  EXPECT_EQ(opened.highestLabel, "150%");
  EXPECT_EQ(opened.graphMinimum, -0.5);
  EXPECT_EQ(opened.graphMaximum, 1.5);

  // The first use starts from eight steps on the base line.
  view->StepCount = -1;
  Run([](YStepSequenceEditor&) { return 2; });
  EXPECT_EQ(opened.count, 8);
  EXPECT_EQ(opened.values, std::vector<double>(32, 0.25));
}

TEST_F(EnvelopeStepSequenceDialogTest, AnEditBecomesTheEnvelopesStairsAndCancelKeepsIt) {
  const auto before = Points();
  Open();
  view->StepCount = 4;
  for (std::int32_t i = 0; i < 32; ++i) view->StepValues[i] = 0.1 * i;
  const std::vector<double> steps(view->StepValues, view->StepValues + 32);
  // Cancel: the window puts its steps back and the envelope keeps its points.
  Run([](YStepSequenceEditor& window) {
    SetCount(window, 7);
    Press(window, 100, 0);
    window.GetCancelButton()->Click({1, 1});
    DrainGuiQueue();
    return window.GetCancelButton()->GetModalValue();
  });
  EXPECT_EQ(Points(), before);
  EXPECT_EQ(changes.count, 0);
  EXPECT_EQ(view->StepCount, 4);
  EXPECT_EQ(std::vector<double>(view->StepValues, view->StepValues + 32), steps);

  // Ok after six steps and a press on the third three quarters up the plot: -0.5 + 0.75 x 2.
  Run([&](YStepSequenceEditor& window) {
    SetCount(window, 6);
    Press(window, 130, 50);
    return 1;
  });
  std::vector<double> expected = steps;
  expected[2] = 1.0;
  EXPECT_EQ(Points(), NaiveStairs(expected, 6, 0.0, 1.0));
  for (const YControlPoint* p : Envelope().Points) EXPECT_EQ(p->Type, 8);
  EXPECT_EQ(changes.count, 1) << "one change, told after the lock";
}

// Steps kept from before that lie outside the envelope's range (-0.5 … 1.5 on the base line 0.25)
// open inside it, and Ok makes stairs inside it; Cancel gives the view its own values back.
TEST_F(EnvelopeStepSequenceDialogTest, StepsOutsideTheRangeOpenInsideIt) {
  const double given[4] = {2.0, -3.0, 0.7, std::nan("")};
  const std::vector<double> held = {1.5, -0.5, 0.7, 0.25};
  for (const bool ok : {true, false}) {
    SCOPED_TRACE(ok ? "Ok" : "Cancel");
    const auto before = Points();
    Open();
    view->StepCount = 4;
    std::copy(std::begin(given), std::end(given), view->StepValues);
    Run([ok](YStepSequenceEditor& window) {
      if (ok) return 1;
      window.GetCancelButton()->Click({1, 1});
      DrainGuiQueue();
      return window.GetCancelButton()->GetModalValue();
    });
    EXPECT_EQ(std::vector<double>(opened.values.begin(), opened.values.begin() + 4), held);
    if (ok) {
      EXPECT_EQ(Points(), NaiveStairs(held, 4, 0.0, 1.0));
    } else {
      EXPECT_EQ(Points(), before);
      EXPECT_EQ(std::vector<double>(view->StepValues, view->StepValues + 3),
                std::vector<double>(given, given + 3));
      EXPECT_TRUE(std::isnan(view->StepValues[3]));
    }
  }
}

TEST_F(EnvelopeStepSequenceDialogTest, CountsAreHeldToWhatTheValuesHold) {
  struct Case {
    std::int32_t stored;    // the view's count on opening
    std::int32_t shown;     // what the window opens on
    std::int32_t answered;  // what the window leaves behind
    std::int32_t stairs;
  };
  for (const Case& c : {Case{40, 32, 40, 32}, Case{0, 2, 0, 1}, Case{12, 12, 99, 32}, Case{3, 3, -7, 1}}) {
    SCOPED_TRACE(c.stored);
    Open();
    view->StepCount = c.stored;
    Run([&](YStepSequenceEditor& window) {
      window.GetDisplay().Count[0] = c.answered;
      return 1;
    });
    EXPECT_EQ(opened.count, c.shown);
    EXPECT_EQ(view->StepCount, c.stairs);
    EXPECT_EQ(Envelope().GetCount(), c.stairs + 1);
  }
}

}  // namespace
}  // namespace envelope_step_sequence_dialog_test
