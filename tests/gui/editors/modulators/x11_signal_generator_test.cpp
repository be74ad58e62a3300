/*
 * Sends synthetic pointer and key input to the signal generator's editor and checks what the
 * generator holds afterwards. A test turns a point of a control into screen pixels, sends the
 * input and pumps messages until the generator shows the effect, because the input comes back
 * through the X server and not by a direct call. Gestures change the Edited values, the Applied
 * values have to follow, and Cancel in a sub-window has to bring both back. The base fixture
 * builds a fresh window and editor for a test; the other fixtures put the built-in style or a
 * preset store around the same helpers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/gui/editors/BuiltInStyleGolden.h"
#include "gui/controls/X11HelpBoxCloser.h"
#include "gui/controls/X11TestModule.h"
#include "gui/controls/base/YControlServices.h"
#include "gui/controls/help/YRichTextHelpService.h"
#include "gui/controls/richtext/YRichTextCaptionPainter.h"
#include "gui/controls/standard/YInformationViewer.h"
#include "plugin/base/YParameterMenu.h"
#include "support/StringPrinting.h"
#include "gui/controls/elements/YSignalGeneratorEditor.h"
#include "gui/controls/menus/YPopupMenu.h"
#include "gui/controls/standard/YButton.h"
#include "gui/editors/graph/YGraphEditor.h"
#include "gui/editors/graph/GraphGoldenStyle.h"
#include "gui/editors/modulators/GeneratorPresetsSupport.h"
#include "gui/editors/modulators/YGeneratorPresets.h"
#include "gui/editors/modulators/YGeneratorSubWindows.h"
#include "gui/editors/modulators/YHarmonicsGeneratorWindow.h"
#include "gui/controls/standard/YKnob.h"
#include "gui/editors/modulators/YSignalGeneratorPanels.h"
#include "plugin/parameters/YOffIntParameter.h"
#include "gui/editors/modulators/YStepSequenceEditor.h"
#include "gui/controls/standard/YValueButton.h"
#include "gui/controls/base/ExecuteOnChange.h"
#include "gui/editors/modulators/YSignalGeneratorViewer.h"
#include "foundation/math/SharedRandomState.h"
#include "modulation/generator/YSignalGenerator.h"
#include "presets/manager/YPresetManager.h"
#include "presets/manager/YPresetManagerServices.h"
#include "presets/window/YPresetsWindow.h"
#include "storage/files/YFile.h"
#include "tests/support/TemporaryFolder.h"
#include "values/YStepValue.h"

// The signal generator editor in a real X11 window at 600 × 400, driven through XTest: the quick
// buttons, an endless drag and the wheel on the viewer, the signal type menu, the harmonic bars,
// and the presets buttons.
namespace x11_signal_generator_test {
namespace {

// Screen position of the window's top left corner; OnScreen reads the actual position back from
// the window instead of relying on these.
constexpr int kLeft = 140;
constexpr int kTop = 100;

class X11SignalGenerator : public X11StyledTest<GraphGoldenStyle> {
 protected:
  void SetUp() override {
    X11StyledTest::SetUp();
    // A skip or fatal failure in the base SetUp only returns from that function, so it has to be
    // checked here before the desktop is used.
    if (IsSkipped() || HasFatalFailure()) return;
    // Comes before the editor is constructed, since Panels() expects the panels as the editor's
    // first child. TearDown clears the editor's builder again.
    YSignalGeneratorPanels::Install();
    window = std::make_unique<YControl>(desktop, YString::Literal("GeneratorWindow"));
    KeepHandPlaced(window.get());
    window->SetSize({600, 400});
    // The rectangle's corners are inclusive: 140 to 739 is 600 pixels and 100 to 499 is 400, the
    // same as the size set above.
    ASSERT_TRUE(window->CreateNativeWindow({kLeft, kTop, kLeft + 599, kTop + 399}, false));
    editor = new YSignalGeneratorEditor(window.get(), YString::Literal("Generator"));
    window->LayoutWindow();
    editor->Place({0, 0}, window->GetSize());
    editor->UpdatePlacementTree();
    window->ShowWindow();
    window->SetFlag(flags::kActive, true);
    ASSERT_TRUE(ShowsUp(*window));
  }
  void TearDown() override {
    // GoogleTest runs TearDown even after a skipped SetUp, when window is still null and the reset
    // does nothing. Otherwise the window goes first, so that events its destruction leaves in the
    // queue are run while the base fixture still stands.
    window.reset();
    DrainGuiQueue();
    YSignalGeneratorEditor::SetBuilder(nullptr);
    X11StyledTest::TearDown();
  }
  // Precondition: SetUp has finished and the panels are still the editor's first child.
  YSignalGeneratorPanels& Panels() { return *dynamic_cast<YSignalGeneratorPanels*>(editor->GetChildren().front()); }
  // A point of the control in screen pixels.
  static YPoint OnScreen(const YControl& control, YPoint at) {
    // Adds the control's offset in its window to the window's place on the screen. With the window
    // at (140, 100) and a control at (20, 30) in it, the point (5, 5) becomes (165, 135).
    const YPoint origin = control.GetWindowPosition();
    const YPoint screen = control.GetWindow()->GetScreenPosition();
    return {screen.x + origin.x + at.x, screen.y + origin.y + at.y};
  }
  // An ASSERT in here returns only from this helper, so callers wrap the call in
  // ASSERT_NO_FATAL_FAILURE to stop their own test. Mode 1 is the harmonics mode.
  void SwitchToHarmonics() {
    YButton& harmonics = *Panels().GetHarmonicsButton();
    ClickAt(OnScreen(harmonics, {harmonics.GetSize().width / 2, harmonics.GetSize().height / 2}));
    ASSERT_TRUE(PumpMessagesUntil(*system, [&] { return editor->GetGenerator().Mode == 1; }, 3000));
    Settle(80);
  }
  // The pause between move and click lets the editor handle the motion first. Buttons are numbered
  // as in X11: 1 is left, 3 is right, 4 is the wheel turned up.
  void ClickAt(YPoint at, unsigned int button = 1) {
    input.MovePointer(at.x, at.y);
    Settle(40);
    input.Click(button);
    Settle(80);
  }
  static YPoint Middle(const YControl& control) {
    return OnScreen(control, {control.GetSize().width / 2, control.GetSize().height / 2});
  }
  // A click with Ctrl held until the control heard it.
  bool CtrlClickAt(YPoint at, const std::function<bool()>& heard) {
    input.MovePointer(at.x, at.y);
    Settle(40);
    input.Key("Control_L", true);
    Settle(40);
    input.Click(1);
    const bool done = PumpMessagesUntil(*system, heard, 3000);
    // Released whether or not the click was heard; a key left down on the X server would turn
    // later clicks into Ctrl clicks.
    input.Key("Control_L", false);
    Settle(80);
    return done;
  }

  std::unique_ptr<YControl> window;
  // Created as a child of window and not deleted separately; not to be used once window has been
  // reset.
  YSignalGeneratorEditor* editor = nullptr;
};

TEST_F(X11SignalGenerator, QuickButtonsViewerGesturesAndTheSignalTypeMenu) {
  YSignalGeneratorPanels& panels = Panels();
  YSignalGenerator& generator = editor->GetGenerator();
  // The shape expected from the quick button of the same index. The click order 3, 1, 2, 0 asks
  // for 13, 1, 11 and 5, so after the first click no wait can be met by the value the click before
  // it left.
  const double shapes[4] = {5.0, 1.0, 11.0, 13.0};
  for (std::int32_t i : {3, 1, 2, 0}) {
    YButton& button = *panels.GetQuickButton(i);
    ClickAt(OnScreen(button, {button.GetSize().width / 2, button.GetSize().height / 2}));
    ASSERT_TRUE(PumpMessagesUntil(*system, [&] { return generator.Applied.Shape == shapes[i]; }, 3000))
        << "button " << i << " gave " << generator.Applied.Shape;
  }

  // A drag across the whole viewer, the pointer put back after every move: exactly 1 more.
  YSignalGeneratorViewer& viewer = *panels.GetViewer();
  const std::int32_t width = viewer.GetSize().width;
  const std::int32_t row = viewer.GetSize().height / 2;
  // Starting at -0.5, the four quarter-width moves should reach -0.25, 0, 0.25 and 0.5.
  generator.Edited.Phase = -0.5;
  const YPoint start = OnScreen(viewer, {10, row});
  input.MovePointer(start.x, start.y);
  Settle(40);
  input.Button(1, true);
  Settle(40);
  for (std::int32_t step = 0; step < 4; ++step) {
    // The target is the same point in all four moves, which works only because the viewer puts the
    // pointer back to the start. The wait also needs a width divisible by 4: at 400 a move adds
    // 100/400 = 0.25, while at 398 it would add 99/398, about 0.2487, and miss the threshold.
    input.MovePointer(start.x + width / 4, start.y);
    ASSERT_TRUE(PumpMessagesUntil(*system, [&] { return generator.Edited.Phase >= -0.5 + 0.25 * (step + 1) - 1e-9; },
                                  3000))
        << "move " << step;
    // Leaves time for the pointer to be put back; a move sent before that would end where the
    // pointer already is and count as no motion.
    Settle(60);
  }
  input.Button(1, false);
  Settle(80);
  EXPECT_NEAR(generator.Applied.Phase, -0.5 + 4.0 * (width / 4) / width, 1e-12);
  // Three notches up.
  generator.Edited.Phase = 0.0;
  // Carries the zero over to Applied. Without it Applied would still hold the drag's result near
  // 0.5, and the wait below would pass before a notch was handled.
  panels.CommitGeneratorEdit();
  for (int notch = 0; notch < 3; ++notch) input.Click(4);
  // A notch adds 0.01, so two give 0.02 and only the third passes 0.0299.
  ASSERT_TRUE(PumpMessagesUntil(*system, [&] { return generator.Applied.Phase > 0.0299; }, 3000));
  EXPECT_NEAR(generator.Applied.Phase, 0.03, 1e-12);

  // A right click opens the menu; "Saw" gives 13 on the knob.
  generator.Edited.Shape = 5.0;
  ClickAt(OnScreen(viewer, {width / 2, row}), 3);
  // The menu may not exist yet, so the pointer is tested before the menu is asked whether it is
  // shown.
  ASSERT_TRUE(PumpMessagesUntil(
      *system, [&] { return panels.GetSignalTypeMenu() != nullptr && panels.GetSignalTypeMenu()->IsWindowShown(); },
      3000));
  YPopupMenu& menu = *panels.GetSignalTypeMenu();
  EXPECT_EQ(menu.GetName(), YString("SignalTypeMenu"));
  Settle(100);
  // The item's index equals the shape it selects, 13. The rectangle is relative to the menu, so
  // the menu's screen position is added before clicking its middle.
  const YRect saw = menu.GetItemRect(13);
  const YPoint menuScreen = menu.GetScreenPosition();
  ClickAt({menuScreen.x + (saw.left + saw.right) / 2, menuScreen.y + (saw.top + saw.bottom) / 2});
  ASSERT_TRUE(PumpMessagesUntil(*system, [&] { return generator.Applied.Shape == 13.0; }, 3000))
      << generator.Applied.Shape;
  EXPECT_EQ(editor->GetShapeMix().Get(), 13.0);
}

// In the harmonics mode a drag from the third level bar to the tenth sets every bar passed;
// Ctrl with a right click resets one.
TEST_F(X11SignalGenerator, ADragSetsTheHarmonicBarsPassedAndCtrlRightClickResetsOne) {
  YSignalGeneratorPanels& panels = Panels();
  YSignalGenerator& generator = editor->GetGenerator();
  ASSERT_NO_FATAL_FAILURE(SwitchToHarmonics());
  ASSERT_EQ(generator.Count, 32);
  float* levels = generator.EditedHarmonics.Magnitudes;
  // Written straight into the edited data. 0.5 is far from the level the drag sets, about 0.25, so
  // a bar that was passed can be told from one that was not.
  std::fill(levels, levels + 32, 0.5f);
  YGraphEditor& graph = *panels.GetHarmonicGraph(0);
  const YRect plot = graph.GetPlotRect();
  const double barWidth = (plot.right - plot.left) / 32.0;
  // Bars this wide keep the truncated centre coordinate well inside its own bar.
  ASSERT_GE(barWidth, 4.0);
  const auto barCentre = [&](std::int32_t bar) {
    return static_cast<std::int32_t>(plot.left + (bar + 0.5) * barWidth);
  };
  // A quarter of the plot's height above its bottom. The level is then computed from the whole
  // pixel row: a height of 200 gives 50/200 = 0.25, but 203 gives 50/203, about 0.246.
  const std::int32_t row = plot.bottom - (plot.bottom - plot.top) / 4;
  const double level = static_cast<double>(plot.bottom - row) / (plot.bottom - plot.top);

  const YPoint start = OnScreen(graph, {barCentre(2), row});
  input.MovePointer(start.x, start.y);
  Settle(40);
  input.Button(1, true);
  // The press already falls on bar 2, so the moves begin at bar 3. Waiting for a bar before moving
  // on keeps the motions from being merged into one jump.
  for (std::int32_t bar = 3; bar <= 9; ++bar) {
    const YPoint at = OnScreen(graph, {barCentre(bar), row});
    input.MovePointer(at.x, at.y);
    ASSERT_TRUE(PumpMessagesUntil(*system, [&] { return std::abs(levels[bar] - level) < 0.02; }, 3000)) << bar;
  }
  input.Button(1, false);
  Settle(80);
  // Runs past both ends of the drag: bars 0, 1, 10 and 11 must still hold exactly 0.5, which a
  // float stores without rounding.
  for (std::int32_t bar = 0; bar < 12; ++bar) {
    if (bar >= 2 && bar <= 9) {
      EXPECT_NEAR(levels[bar], level, 0.02) << bar;
    } else {
      EXPECT_EQ(levels[bar], 0.5f) << bar;
    }
  }
  EXPECT_EQ(generator.AppliedHarmonics.Magnitudes[5], levels[5]) << "applied at once";

  const YPoint reset = OnScreen(graph, {barCentre(5), row});
  input.MovePointer(reset.x, reset.y);
  Settle(40);
  // CtrlClickAt is not used here because it presses the left button. Ctrl is held through the
  // pause after the click, so that it is still down when the click is handled.
  input.Key("Control_L", true);
  Settle(40);
  input.Click(3);
  Settle(40);
  input.Key("Control_L", false);
  ASSERT_TRUE(PumpMessagesUntil(*system, [&] { return levels[5] == 0.0f; }, 3000)) << levels[5];
  // The two neighbours keep the dragged level, which shows that the reset touched one bar only.
  EXPECT_NEAR(levels[4], level, 0.02);
  EXPECT_NEAR(levels[6], level, 0.02);
  EXPECT_EQ(generator.AppliedHarmonics.Magnitudes[5], 0.0f);
}


// The built-in style, which the help box is pictured in.
using X11SignalGeneratorBuiltInStyle = BuiltInStyleGolden<X11SignalGenerator>;

// A plain right click on a harmonic bar opens the parameter menu at the pointer: "Default value"
// resets that bar alone; "Help", offered only while the bars' graph has its help text, shows that
// help formatted in the "Help" box and leaves the bar as it was.
TEST_F(X11SignalGeneratorBuiltInStyle, ARightClickOnAHarmonicBarOffersItsDefaultAndTheGraphsHelp) {
  YSignalGeneratorPanels& panels = Panels();
  YSignalGenerator& generator = editor->GetGenerator();
  ASSERT_NO_FATAL_FAILURE(SwitchToHarmonics());
  YRichTextCaptionMaker::Install();
  YRichTextHelpService help(HelpTagSetPrelude());
  SetControlHelpService(&help);
  // Declared after help and so destroyed before it: the registered pointer is cleared while the
  // service still exists, also when an ASSERT leaves the test early.
  struct Restore {
    ~Restore() {
      SetControlHelpService(nullptr);
      YRichTextCaptionMaker::Remove();
    }
  } restore;
  float* levels = generator.EditedHarmonics.Magnitudes;
  std::fill(levels, levels + 32, 0.5f);
  YGraphEditor& graph = *panels.GetHarmonicGraph(0);
  const YString levelsHelp = graph.GetHelpText();
  ASSERT_FALSE(levelsHelp.IsEmpty());
  // The first half of the test needs a graph without help text; the saved text is put back for the
  // second half.
  graph.SetHelpText(YString());
  const YRect plot = graph.GetPlotRect();
  const double barWidth = (plot.right - plot.left) / 32.0;
  const auto bar = [&](std::int32_t index) {
    return OnScreen(graph, {static_cast<std::int32_t>(plot.left + (index + 0.5) * barWidth),
                            plot.bottom - (plot.bottom - plot.top) / 4});
  };
  // Clicks the row of every menu that shows, a while after it showed; rows is what the last one
  // offered.
  struct MenuClicker : YTimer {
    MenuClicker(platform::X11TestInput& input, std::int32_t row) : input(input), row(row) { Start(20); }
    void Fire() override {
      for (YWindowClient* window : YWindows::Get()->GetTopLevelWindows()) {
        auto* menu = dynamic_cast<YPopupMenu*>(window->GetControl());
        // The counter goes up only on ticks where a menu is shown, because the tests before it cut
        // the expression short. Ticks 1 to 4 are passed over and the fifth clicks.
        if (menu == nullptr || !menu->IsWindowShown() || ++waited < 5) continue;
        // The next menu is looked for once this one has gone.
        waited = -20;
        ++menus;
        rows = menu->GetItemCount();
        const YRect item = menu->GetItemRect(row);
        const YPoint at = menu->GetScreenPosition();
        input.MovePointer(at.x + (item.left + item.right) / 2, at.y + (item.top + item.bottom) / 2);
        input.Click(1);
        return;
      }
    }
    platform::X11TestInput& input;
    std::int32_t row;
    std::int32_t waited = 0;
    // Counts the menus clicked, which lets the test prove that a single one opened.
    std::int32_t menus = 0;
    std::int32_t rows = 0;
  };
  const auto rightClick = [&](YPoint at) {
    input.MovePointer(at.x, at.y);
    Settle(40);
    // Waits for the system to stop holding input back before the click. The result is ignored:
    // after the timeout the click is sent anyway, and the caller's own wait decides.
    PumpMessagesUntil(*system, [&] { return !system->IsInputHeld(); }, 1000);
    input.Click(3);
  };

  {
    // The block ends this clicker's life before the next one is made; two alive together would
    // both click the second menu. Row 0 is "Default value".
    MenuClicker clicker(input, 0);
    rightClick(bar(5));
    ASSERT_TRUE(PumpMessagesUntil(*system, [&] { return levels[5] == 0.0f; }, 5000)) << levels[5];
    EXPECT_EQ(clicker.rows, 1) << "no help text, no Help";
    EXPECT_EQ(levels[4], 0.5f);
    EXPECT_EQ(levels[6], 0.5f);
    EXPECT_EQ(generator.AppliedHarmonics.Magnitudes[5], 0.0f);
    // The menu took the button's release: moving over the bars afterwards opens no other menu.
    for (std::int32_t index = 7; index <= 10; ++index) {
      input.MovePointer(bar(index).x, bar(index).y);
      Settle(40);
    }
    // Long enough for a stray menu to be noticed: 25 ticks of 20 make 500, within these 600.
    Settle(600);
    EXPECT_EQ(clicker.menus, 1);
  }

  graph.SetHelpText(levelsHelp);
  // Row 1 is "Help", which exists now that the graph has its text again. The clicker and the
  // closer must both be in place before the right click, as they act while the test waits.
  MenuClicker clicker(input, 1);
  std::string title;
  YControl* owner = nullptr;
  // Copies out the title and the owner while the box is open; by the time they are checked the box
  // has been closed.
  X11HelpBoxCloser closer([&](YInformationViewer& box) {
    title = Printable(box.GetCaptionText());
    owner = box.GetOwnerWindow();
    // The box as painted: it meets the screen's right edge, where reading it back from the server
    // fails.
    YBitmap shot;
    // A failure here leaves only the callback, so the test itself goes on to its wait for the
    // closed box.
    ASSERT_TRUE(system->TakeScreenshot(box, shot));
    GoldenImages::ExpectMatchesGolden(shot, "help_box_harmonic_bars");
  });
  rightClick(bar(6));
  ASSERT_TRUE(PumpMessagesUntil(*system, [&] { return closer.closed == 1; }, 8000)) << "no help box";
  EXPECT_EQ(clicker.menus, 1);
  EXPECT_EQ(clicker.rows, 2);
  EXPECT_EQ(closer.count, 1);
  EXPECT_EQ(title, "Help");
  EXPECT_EQ(owner, window.get());
  EXPECT_EQ(levels[6], 0.5f) << "Help changes no bar";
}

// The step sequencer opened by its Edit button: a drag across the steps with quantization 3 leaves
// only -1, 0 and 1, and Cancel puts the steps back.
TEST_F(X11SignalGenerator, AStepDragSnapsToThreeLevelsAndCancelRestoresTheSteps) {
  YSignalGeneratorPanels& panels = Panels();
  YSignalGenerator& generator = editor->GetGenerator();
  // Eight steps share the plot's width, hence the division by 8 for stepWidth.
  generator.Custom.StepItemCount = 8;
  // 0.25 is none of the three levels the quantization allows, so a step that the drag missed shows
  // up by keeping it.
  for (std::int32_t i = 0; i < 32; ++i) generator.Edited.StepValues[i] = 0.25;
  // Keeps all 32 values, not just the 8 in use, so that the comparison after Cancel covers the
  // rest too.
  const std::vector<double> before(generator.Edited.StepValues, generator.Edited.StepValues + 32);
  YButton& edit = *panels.GetSubWindows().GetEditButton(YGeneratorSubWindows::kStepSequencer);
  ClickAt(OnScreen(edit, {edit.GetSize().width / 2, edit.GetSize().height / 2}));
  ASSERT_TRUE(PumpMessagesUntil(*system, [&] { return panels.GetSubWindows().GetStepSequencer() != nullptr; }, 3000));
  YStepSequenceEditor& steps = *panels.GetSubWindows().GetStepSequencer();
  ASSERT_TRUE(ShowsUp(steps));
  // The cast to a reference throws if the value is of another type, which fails the test at once
  // instead of going on with a null pointer.
  auto& quantization = dynamic_cast<YOffIntValue&>(*steps.GetQuantizationEditor()->GetValue());
  quantization.Assign(3);
  // Runs the control's change handling, as the value was assigned in code and not by a user's
  // gesture.
  ExecuteOnChange(*steps.GetQuantizationEditor());
  Settle(80);

  YGraphEditor& graph = *steps.GetGraph();
  const YRect plot = graph.GetPlotRect();
  const double stepWidth = (plot.right - plot.left) / 8.0;
  ASSERT_GE(stepWidth, 8.0);
  const std::int32_t height = plot.bottom - plot.top;
  // Steps 0 and 7 lie at the top and step 3 near the bottom, so their results are certain: 1, 1
  // and -1. The rows between are checked only for landing on one of the three levels.
  const std::int32_t rows[8] = {plot.top + 2,          plot.top + height / 3, plot.top + height / 2, plot.bottom - 3,
                                plot.top + height / 5, plot.bottom - height / 4, plot.top + 3 * height / 5, plot.top};
  const auto at = [&](std::int32_t step) {
    return OnScreen(graph, {static_cast<std::int32_t>(plot.left + (step + 0.5) * stepWidth), rows[step]});
  };
  input.MovePointer(at(0).x, at(0).y);
  Settle(40);
  input.Button(1, true);
  Settle(40);
  for (std::int32_t step = 1; step < 8; ++step) {
    input.MovePointer(at(step).x, at(step).y);
    Settle(40);
  }
  input.Button(1, false);
  // Step 7 is the last one the drag passes, so once it has its value the earlier motions have been
  // handled as well.
  ASSERT_TRUE(PumpMessagesUntil(*system, [&] { return generator.Edited.StepValues[7] == 1.0; }, 3000))
      << generator.Edited.StepValues[7];
  std::int32_t changed = 0;
  for (std::int32_t i = 0; i < 8; ++i) {
    const double v = generator.Edited.StepValues[i];
    EXPECT_TRUE(v == -1.0 || v == 0.0 || v == 1.0) << i << ": " << v;
    changed += v != 0.25 ? 1 : 0;
  }
  EXPECT_EQ(changed, 8) << "every step passed is set";
  EXPECT_EQ(generator.Edited.StepValues[0], 1.0);
  EXPECT_EQ(generator.Edited.StepValues[3], -1.0);
  EXPECT_EQ(generator.Applied.StepValues[3], -1.0) << "heard at once";

  YButton& cancel = *steps.GetCancelButton();
  ClickAt(OnScreen(cancel, {cancel.GetSize().width / 2, cancel.GetSize().height / 2}));
  // Step 0 stood at 1 after the drag, so this wait cannot be met before Cancel has acted.
  ASSERT_TRUE(PumpMessagesUntil(*system, [&] { return generator.Edited.StepValues[0] == 0.25; }, 3000));
  EXPECT_EQ(std::vector<double>(generator.Edited.StepValues, generator.Edited.StepValues + 32), before);
  EXPECT_EQ(generator.Applied.StepValues[3], 0.25);
}

// In Harmonics mode Ctrl with the editor's "Random" only moves the generator's settings a little;
// "Generator" opens the harmonics generator, where a drag on the Fullness knob and a click on
// "Random seed" are heard at once, and Cancel puts both back.
TEST_F(X11SignalGenerator, CtrlRandomMovesALittleAndTheHarmonicsGeneratorEditsAndCancels) {
  YSignalGeneratorPanels& panels = Panels();
  YSignalGenerator& generator = editor->GetGenerator();
  ASSERT_NO_FATAL_FAILURE(SwitchToHarmonics());
  // A copy of the whole settings, unaffected by the edits that follow.
  const YSignalGenerator::HarmonicSettings before = generator.EditedHarmonics;
  const std::int64_t seedBefore = generator.Seed;
  YButton& random = *panels.GetRandomButton();
  const YPoint at = OnScreen(random, {random.GetSize().width / 2, random.GetSize().height / 2});
  input.MovePointer(at.x, at.y);
  Settle(40);
  input.Key("Control_L", true);
  Settle(40);
  input.Click(1);
  // The button reads the keys as its click is handled: Ctrl stays down until then.
  const bool heard = PumpMessagesUntil(
      *system, [&] { return generator.AppliedHarmonics.Harmonicity != before.Harmonicity; }, 3000);
  // Released before the ASSERT, so that a failed wait does not leave Ctrl down.
  input.Key("Control_L", false);
  Settle(40);
  ASSERT_TRUE(heard);
  EXPECT_EQ(generator.Seed, seedBefore) << "Ctrl keeps the seed";
  // The small margin absorbs rounding when the setting moves by the full 0.1.
  EXPECT_LE(std::fabs(generator.EditedHarmonics.Slope - before.Slope), 0.1 + 1e-12);
  EXPECT_LE(std::fabs(generator.EditedHarmonics.Harmonicity - before.Harmonicity), 0.1 + 1e-12);
  Settle(80);
  YButton& open = *panels.GetSubWindows().GetEditButton(YGeneratorSubWindows::kHarmonicsGenerator);
  ClickAt(OnScreen(open, {open.GetSize().width / 2, open.GetSize().height / 2}));
  ASSERT_TRUE(
      PumpMessagesUntil(*system, [&] { return panels.GetSubWindows().GetHarmonicsGenerator() != nullptr; }, 3000));
  YHarmonicsGeneratorWindow& made = *panels.GetSubWindows().GetHarmonicsGenerator();
  ASSERT_TRUE(ShowsUp(made));
  Settle(80);

  // Read after the random change, because Cancel must return to the state in which the window was
  // opened and not to the one at the start of the test.
  const double fullness = generator.EditedHarmonics.Fullness;
  YKnob& knob = *made.GetKnob("Fullness");
  // The dial's square at the left; its label beside it opens the text entry.
  const YPoint centre = OnScreen(knob, {knob.GetSize().height / 2, knob.GetSize().height / 2});
  input.MovePointer(centre.x, centre.y);
  Settle(40);
  input.Button(1, true);
  Settle(40);
  // Ten moves of 4 pixels, up to 40 above the centre; dragging upwards raises the value.
  for (std::int32_t dy = 4; dy <= 40; dy += 4) {
    input.MovePointer(centre.x, centre.y - dy);
    Settle(20);
  }
  input.Button(1, false);
  ASSERT_TRUE(PumpMessagesUntil(*system, [&] { return generator.AppliedHarmonics.Fullness > fullness; }, 3000));
  EXPECT_EQ(generator.AppliedHarmonics.Fullness, generator.EditedHarmonics.Fullness) << "heard at once";

  const std::int64_t seed = generator.Seed;
  YButton& newSeed = *made.GetSeedButton();
  ClickAt(OnScreen(newSeed, {newSeed.GetSize().width / 2, newSeed.GetSize().height / 2}));
  ASSERT_TRUE(PumpMessagesUntil(*system, [&] { return generator.Seed != seed; }, 3000));
  EXPECT_EQ(generator.AppliedHarmonics.Magnitudes[3], generator.EditedHarmonics.Magnitudes[3]);

  YButton& cancel = *made.GetCancelButton();
  ClickAt(OnScreen(cancel, {cancel.GetSize().width / 2, cancel.GetSize().height / 2}));
  // The seed was the last thing changed, and Fullness is compared once it is back, so one Cancel
  // has to undo both edits.
  ASSERT_TRUE(PumpMessagesUntil(*system, [&] { return generator.Seed == seed; }, 3000));
  EXPECT_EQ(generator.AppliedHarmonics.Fullness, fullness);
}

// The editor's presets of kind "YSignalGenerator" in a data folder of the test's own, with the real
// presets window.
class X11SignalGeneratorPresets : public X11SignalGenerator {
 protected:
  // The environment variable is set by the member initialiser, before this body drops the
  // remembered system paths; the next lookup then finds the test's own folder.
  X11SignalGeneratorPresets() : dataHome("XDG_DATA_HOME", data.Native()) { YFile::ForgetSystemPaths(); }
  // Drops the paths again, so that tests running later do not keep using this test's folder.
  ~X11SignalGeneratorPresets() override { YFile::ForgetSystemPaths(); }
  void SetUp() override {
    data.MakeFolder("Tessvane");
    // Stands before the base SetUp builds the editor, so that the preset services exist when the
    // editor is created.
    services = std::make_unique<YPresetManagerServices>();
    X11SignalGenerator::SetUp();
  }
  void TearDown() override {
    // The window is destroyed and its queued events are run while the services still exist. The
    // base TearDown resets the window again, which then does nothing.
    window.reset();
    DrainGuiQueue();
    services.reset();
    X11SignalGenerator::TearDown();
  }
  // Both panels have buttons of the same names, so the current mode decides which panel is
  // searched.
  YButton& PanelButton(const char* name) {
    YControl* panel = editor->GetGenerator().Mode == 0 ? Panels().GetNormalPanel() : Panels().GetHarmonicsPanel();
    auto* button = dynamic_cast<YButton*>(FindNamed(*panel, name));
    EXPECT_NE(button, nullptr) << name;
    return *button;
  }
  // Searches depth first and returns the first match, or null when there is none. The root's own
  // name is not compared.
  static YControl* FindNamed(YControl& root, const char* name) {
    for (YControl* child : root.GetChildren()) {
      if (child->GetName() == YString::FromLatin1(name)) return child;
      if (YControl* found = FindNamed(*child, name)) return found;
    }
    return nullptr;
  }

  // Must be declared before dataHome, whose initialiser reads this folder's path; members are
  // built in the order of declaration and destroyed in reverse.
  TemporaryFolder data;
  ScopedEnvironment dataHome;
  std::unique_ptr<YPresetManagerServices> services;
  YPresetsWindowService presetsWindows;
};

// "Presets" opens the presets window and a second click closes it; with Ctrl it loads the preset
// the shared random generator's next draw picks; "Randomize" gives what the randomizer alone gives
// a bare generator from the same presets and random state. In both panels, with presets of the
// panel's mode.
TEST_F(X11SignalGeneratorPresets, PresetsOpensTheWindowCtrlLoadsARandomPresetAndRandomizeMixes) {
  using namespace generator_presets_support;
  YSignalGenerator& generator = editor->GetGenerator();
  YPresetManager& manager = *Panels().GetPresets().GetManager();
  const double shapes[3] = {1.0, 11.0, 13.0};
  struct Row {
    std::int32_t mode;
    std::uint64_t seed;
  };
  // Both rows use the same editor. Mode 0 has to come first, since the switch made here goes only
  // from the normal mode to harmonics.
  for (const Row row : {Row{0, 7}, Row{1, 12345}}) {
    SCOPED_TRACE(row.mode);
    if (row.mode == 1) {
      ASSERT_NO_FATAL_FAILURE(SwitchToHarmonics());
    }
    YXMLItem& collection = manager.GetCollection();
    // Leaves exactly the three presets added below, so that the remainder by 3 further down is an
    // index into shapes.
    collection.RemoveSubItems();
    for (const double shape : shapes) AddGeneratorPreset(collection, "Shape", row.mode, shape);
    ASSERT_TRUE(manager.SavePresets());
    // What a preset of the mode tells apart: the shape, or the harmonic count (4 + shape).
    const auto mark = [&] { return row.mode == 0 ? generator.Applied.Shape : double(generator.Count); };
    // The Ctrl click is recognised by the mark moving away from this value, so it must differ from
    // the mark of the preset that gets drawn.
    const double unloaded = mark();

    ClickAt(Middle(PanelButton("Presets")));
    ASSERT_TRUE(PumpMessagesUntil(*system, [&] {
      auto* shown = dynamic_cast<YPresetsWindow*>(manager.GetPresetsWindow());
      return shown != nullptr && shown->IsOpenOnScreen() && system->IsWindowVisible(*shown);
    }, 3000));
    Settle(200);
    EXPECT_EQ(mark(), unloaded) << "opening the window loads nothing";
    ClickAt(Middle(PanelButton("Presets")));
    // The manager may have dropped the window or kept it hidden; both count as closed.
    ASSERT_TRUE(PumpMessagesUntil(*system, [&] {
      return manager.GetPresetsWindow() == nullptr || !manager.GetPresetsWindow()->IsOpenOnScreen();
    }, 3000)) << "a second click closes it";

    // Set right before the click, so that the editor's first draw is the one predicted on the
    // separate copy. A draw of 5 would give 5 % 3 = 2 and so shape 13, seen as 13 in mode 0 and as
    // a count of 17 in mode 1.
    SharedRandomState = row.seed;
    std::uint64_t independent = row.seed;
    const double drawn = shapes[NextRandom48(independent) % 3];
    ASSERT_TRUE(CtrlClickAt(Middle(PanelButton("Presets")), [&] { return mark() != unloaded; }))
        << "Ctrl loads a preset";
    EXPECT_EQ(mark(), row.mode == 0 ? drawn : 4.0 + drawn);
    EXPECT_EQ(generator.Mode, row.mode);
    if (row.mode == 0) {
      EXPECT_EQ(editor->GetShapeMix().Get(), drawn) << "the knob shows it";
    }
    // With Ctrl held the button loads a preset and must not open the window as well.
    EXPECT_TRUE(manager.GetPresetsWindow() == nullptr || !manager.GetPresetsWindow()->IsOpenOnScreen());

    // Joins the three shape presets already in the collection; the reference run and the button
    // both mix from the result.
    AddRandomizerPresets(collection, row.mode);
    ASSERT_TRUE(manager.SavePresets());
    PlainGeneratorOwner plain;
    const std::uint64_t after = RunReferenceRandomizer(plain, row.seed);
    // Put back to the seed after the Ctrl load has advanced it, so that the button starts from the
    // same state as the reference run.
    SharedRandomState = row.seed;
    ClickAt(Middle(PanelButton("Randomize")));
    // Reaching the reference's final state shows that the same draws were made; the fields are
    // compared only after that.
    ASSERT_TRUE(PumpMessagesUntil(*system, [&] { return SharedRandomState.load() == after; }, 3000))
        << "the same draws";
    EXPECT_EQ(generator.Mode, plain.generator.Mode);
    EXPECT_EQ(generator.Edited.Shape, plain.generator.Edited.Shape);
    EXPECT_EQ(generator.Edited.StepDepth, plain.generator.Edited.StepDepth);
    EXPECT_EQ(generator.Count, plain.generator.Count);
    EXPECT_EQ(editor->GetShapeMix().Get(), generator.Edited.Shape);
  }
}

}  // namespace
}  // namespace x11_signal_generator_test
