#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "dsp/samples/YSampleBuffer.h"
#include "files/audio/LoadAudioFile.h"
#include "gui/controls/richtext/YRichTextCaptionPainter.h"
#include "gui/controls/standard/YButton.h"
#include "gui/controls/standard/YSelector.h"
#include "gui/editors/graph/MonoWave.h"
#include "gui/editors/graph/X11EnvelopeWindow.h"
#include "gui/editors/graph/YEnvelopeGraphMenu.h"
#include "gui/editors/graph/YSampleLevelAnalyzer.h"
#include "gui/editors/modulators/YEnvelopeStepSequenceDialog.h"
#include "gui/editors/modulators/YStepSequenceEditor.h"
#include "foundation/system/YLibraryGlobals.h"
#include "gui/controls/help/YRichTextHelpService.h"
#include "gui/controls/standard/YEdit.h"
#include "gui/editors/graph/GraphExpressionHelp.h"
#include "gui/editors/graph/YGraphExpressionWindow.h"
#include "plugin/base/YParameterMenu.h"
#include "support/StringPrinting.h"
#include "gui/windows/YTimer.h"
#include "gui/windows/YWindows.h"
#include "tests/support/TemporaryFolder.h"

// A right click on an envelope in a real X11 window opens the envelope menu at the pointer inside
// the work area; its items, pressed through XTest from inside its modal loop, change the points.
namespace x11_envelope_menu_test {
namespace {

YPoint ScreenCentre(const YControl& control) {
  const YPoint origin = control.GetWindowPosition();
  const YPoint screen = control.GetWindow()->GetScreenPosition();
  return {screen.x + origin.x + control.GetSize().width / 2, screen.y + origin.y + control.GetSize().height / 2};
}

// The window's own button that ends it with that result (Close is 1).
YButton* DialogButton(YControl& window, std::int32_t result) {
  for (YControl* child : window.GetChildren())
    if (auto* button = dynamic_cast<YButton*>(child); button != nullptr && button->GetModalValue() == result)
      return button;
  ADD_FAILURE() << "no button for " << result;
  return nullptr;
}

YEnvelopeGraphMenu* FindMenu() {
  for (YWindowClient* window : YWindows::Get()->GetTopLevelWindows())
    if (auto* menu = dynamic_cast<YEnvelopeGraphMenu*>(window->GetControl()); menu != nullptr && menu->IsWindowShown())
      return menu;
  return nullptr;
}

YGraphExpressionWindow* FindExpressionWindow() {
  for (YWindowClient* window : YWindows::Get()->GetTopLevelWindows())
    if (auto* found = dynamic_cast<YGraphExpressionWindow*>(window->GetControl()); found != nullptr && found->IsWindowShown())
      return found;
  return nullptr;
}

YSampleLevelAnalyzer* FindAnalyzer() {
  for (YWindowClient* window : YWindows::Get()->GetTopLevelWindows())
    if (auto* analyzer = dynamic_cast<YSampleLevelAnalyzer*>(window->GetControl());
        analyzer != nullptr && analyzer->IsWindowShown())
      return analyzer;
  return nullptr;
}

YStepSequenceEditor* FindStepWindow() {
  for (YWindowClient* window : YWindows::Get()->GetTopLevelWindows())
    if (auto* found = dynamic_cast<YStepSequenceEditor*>(window->GetControl()); found != nullptr && found->IsWindowShown())
      return found;
  return nullptr;
}

// The first button under the control that ends its window with that result.
YButton* FindResultButton(YControl& control, std::int32_t result) {
  for (YControl* child : control.GetChildren()) {
    if (auto* button = dynamic_cast<YButton*>(child); button != nullptr && button->GetModalValue() == result)
      return button;
    if (YButton* found = FindResultButton(*child, result)) return found;
  }
  return nullptr;
}

// Steps run one per tick from inside the menu's modal loop, each a few ticks after the last so the
// server's events for it have arrived, and not before ready (when set) agrees.
struct Script : YTimer {
  explicit Script(std::vector<std::function<void(YEnvelopeGraphMenu&)>> steps) : steps(std::move(steps)) { Start(40); }
  void Fire() override {
    YEnvelopeGraphMenu* menu = FindMenu();
    if (menu == nullptr || ++ticks % 4 != 0) return;
    if (next >= steps.size()) return Stop();
    if (ready && !ready(next)) return;
    steps[next++](*menu);
  }
  // A step that never comes closes the windows, so that the test fails and does not hang: the
  // inner window first, the menu at a later tick.
  template <class Inner>
  bool GaveUp(Inner* inner) {
    if (ticks <= 200) return false;
    if (inner != nullptr) {
      inner->EndModal(2);
    } else if (YEnvelopeGraphMenu* menu = FindMenu()) {
      menu->EndModal(2);
    }
    return true;
  }
  std::vector<std::function<void(YEnvelopeGraphMenu&)>> steps;
  std::function<bool(std::size_t step)> ready;
  std::size_t next = 0;
  int ticks = 0;
};

class X11EnvelopeMenu : public X11EnvelopeWindow {
 protected:
  void SetUp() override {
    X11EnvelopeWindow::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    YRichTextCaptionMaker::Install();
    // Uneven x, so that distributing shows; the menu looks the same.
    OpenWindow("EnvelopeMenuWindow", [](YEnvelope& envelope) {
      envelope.GetPoint(1).X = 0.1;
      envelope.GetPoint(2).X = 0.3;
    });
  }
  void TearDown() override {
    CloseWindow();
    YRichTextCaptionMaker::Remove();
    X11EnvelopeWindow::TearDown();
  }
  void Press(YPoint at) {
    input.MovePointer(at.x, at.y);
    input.Click(1);
  }
  void Press(const YControl* control) {
    if (control != nullptr) Press(ScreenCentre(*control));
  }
  // A right click on an empty spot opens the menu, which runs the script; true when every step ran
  // and the menu closed.
  bool RunMenu(Script& script, YPoint* pointer = nullptr) {
    const YPoint empty{static_cast<std::int32_t>(view.XToPixel(0.6)), static_cast<std::int32_t>(view.YToPixel(0.05))};
    input.MovePointer(kLeft + empty.x, kTop + empty.y);
    Settle(60);
    // A window that just hid swallows clicks for a moment (the click that closed a pop-up must
    // not reach what lies beneath it): a user's next click comes later than this script's.
    PumpMessagesUntil(*system, [&] { return !system->IsInputHeld(); }, 1000);
    if (pointer != nullptr) *pointer = {kLeft + empty.x, kTop + empty.y};
    input.Click(3);
    Settle(100);
    return PumpMessagesUntil(*system, [&] { return script.next == script.steps.size() && FindMenu() == nullptr; }, 12000);
  }
  std::vector<double> Values(bool x) {
    std::vector<double> values;
    for (const YControlPoint* p : Envelope().Points) values.push_back(x ? p->X : p->Y);
    return values;
  }
};

void ExpectNear(const std::vector<double>& actual, const std::vector<double>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-12) << i;
}

TEST_F(X11EnvelopeMenu, ARightClickOpensTheMenuAtThePointerAndItsItemsEditThePoints) {
  YPoint pointer;
  YRect workArea;
  YPoint opened;
  YSize size;
  std::vector<double> mirrored, distributed;
  std::vector<std::int32_t> types;
  bool pictured = false;
  Script script({
      [&](YEnvelopeGraphMenu& menu) {
        opened = menu.GetScreenPosition();
        size = menu.GetSize();
        workArea = system->GetWorkAreaAt(&pointer);
        YBitmap screen;
        screen.SetSize(menu.GetSize());
        pictured = backend->ReadWindowPixels(system->GetWindowRecord(menu)->window.id, YBitmapWriter(screen).Pixels(),
                                             menu.GetSize().width, menu.GetSize().height);
        if (pictured) ExpectScreenMatchesGolden(screen, "envelope_menu_all_points", 0, "envelope_menu_all_points_x11");
        Press(ScreenCentre(*menu.MirrorYButton));
      },
      [&](YEnvelopeGraphMenu& menu) {
        mirrored = Values(false);
        Press(ScreenCentre(*menu.DistributeButton));
      },
      [&](YEnvelopeGraphMenu& menu) {
        distributed = Values(true);
        const YSelectorItem& free1 = menu.CurvatureSelector->GetItem(3);
        YPoint at = ScreenCentre(*menu.CurvatureSelector);
        at.x += (free1.rect.left + free1.rect.right) / 2 - menu.CurvatureSelector->GetSize().width / 2;
        at.y += (free1.rect.top + free1.rect.bottom) / 2 - menu.CurvatureSelector->GetSize().height / 2;
        Press(at);
      },
      [&](YEnvelopeGraphMenu& menu) {
        for (const YControlPoint* p : Envelope().Points) types.push_back(p->Type);
        Press(ScreenCentre(*menu.ClearPointsButton));
      },
  });
  ASSERT_TRUE(RunMenu(script, &pointer)) << "the menu did not run its script";

  EXPECT_TRUE(pictured);
  // At the pointer, pulled inside the work area where it would stick out.
  EXPECT_GE(opened.x, workArea.left);
  EXPECT_GE(opened.y, workArea.top);
  EXPECT_LE(opened.x + size.width - 1, workArea.right);
  EXPECT_LE(opened.y + size.height - 1, workArea.bottom);
  if (pointer.x + size.width - 1 <= workArea.right) {
    EXPECT_EQ(opened.x, pointer.x);
  } else {
    EXPECT_LT(opened.x, pointer.x);
  }
  if (pointer.y + size.height - 1 <= workArea.bottom) {
    EXPECT_EQ(opened.y, pointer.y);
  } else {
    EXPECT_LT(opened.y, pointer.y);
  }
  ExpectNear(mirrored, {0.9, 0.3, 0.6, 0.1, 0.8});
  ExpectNear(distributed, {0.0, 0.25, 0.5, 0.75, 1.0});
  EXPECT_EQ(types, (std::vector<std::int32_t>(5, 3)));
  EXPECT_EQ(Envelope().GetCount(), 0) << "no point is fixed in x or y";
}

// The menu is made for each click: one closed with its Close button leaves nothing behind that
// keeps the next right click from opening another.
TEST_F(X11EnvelopeMenu, TheMenuOpensAgainAfterItsCloseButtonClosedIt) {
  for (int round = 0; round < 3; ++round) {
    Script script({[&](YEnvelopeGraphMenu& menu) { Press(DialogButton(menu, 1)); }});
    script.ready = [&](std::size_t) { return !script.GaveUp<YControl>(nullptr); };
    ASSERT_TRUE(RunMenu(script)) << "the menu did not open and close in round " << round;
  }
  EXPECT_EQ(Envelope().GetCount(), 5) << "Close changes no point";
}

// "Analyse audio", pressed in the menu, opens the level analyzer over the menu's view; its "Load
// file" reads a WAV file the test wrote and the envelope becomes its level curve at once; closing
// keeps it.
TEST_F(X11EnvelopeMenu, AnalyseAudioTurnsALoadedFileIntoTheEnvelope) {
  TemporaryFolder folder;
  // Two seconds at 8 kHz whose 10 ms intervals rise in steps of a tenth of full scale.
  std::vector<std::int16_t> samples(16000);
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = std::int16_t((i % 2 != 0 ? -1 : 1) * int((i / 80) % 10 + 1) * 3000);
  folder.Write("levels.wav", MonoWave(samples, 8000));
  const YString path = folder.Path("levels.wav");
  bool enabled = false, analyzerOpened = false;
  std::vector<double> xs, ys;
  Script script({
      [&](YEnvelopeGraphMenu& menu) {
        enabled = menu.AnalyseButton->IsEnabledInTree();
        menu.LoadAnalysedAudio = [&](YControl*, YSampleBuffer& sample) {
          LoadAudioFile(sample, path);
          return true;
        };
        Press(ScreenCentre(*menu.AnalyseButton));
      },
      // The analyzer's own buttons, as a user presses them.
      [&](YEnvelopeGraphMenu&) {
        analyzerOpened = true;
        Press(FindAnalyzer()->GetLoadButton());
      },
      [&](YEnvelopeGraphMenu&) {
        xs = Values(true);
        ys = Values(false);
        Press(DialogButton(*FindAnalyzer(), 1));
      },
      [&](YEnvelopeGraphMenu& menu) { Press(DialogButton(menu, 1)); },
  });
  // The analyzer's steps wait for its window; the last one for it to have closed.
  script.ready = [&](std::size_t step) {
    if (script.GaveUp(FindAnalyzer())) return false;
    if (step == 1) return FindAnalyzer() != nullptr;
    if (step == 2) return FindAnalyzer() != nullptr && FindAnalyzer()->GetSample().GetLength() > 0;
    return step != 3 || FindAnalyzer() == nullptr;
  };
  ASSERT_TRUE(RunMenu(script)) << "the menu did not run its script";

  EXPECT_TRUE(enabled);
  EXPECT_TRUE(analyzerOpened);
  // Start 0 and end 1 s at 10 ms: 100 points over the x range, the loudest interval at the top
  // (16-bit levels read as floats).
  ASSERT_EQ(xs.size(), 100u);
  for (std::size_t k = 0; k < xs.size(); ++k) {
    EXPECT_NEAR(xs[k], double(k) / 100.0, 1e-12) << k;
    EXPECT_NEAR(ys[k], double(k % 10 + 1) / 10.0, 1e-6) << k;
  }
  EXPECT_EQ(Values(true), xs) << "closing keeps the curve";
}

// "Expression evaluator", pressed in the menu, opens its window; "x^2" typed on the keyboard shapes
// the envelope while it is typed, F1 over the formula shows the language's help, and Ok keeps the
// points.
TEST_F(X11EnvelopeMenu, AFormulaTypedInTheExpressionWindowBecomesTheEnvelope) {
  YLibraryGlobals::Get().SetText(YString::Literal("F_Expressions"), YString::Literal(kExpressionLanguageHelp));
  std::vector<std::string> helpShown;
  YRichTextHelpService help(HelpTagSetPrelude(), [&](YControl&, const YCaptionRef& content, const YString&) {
    helpShown.push_back(Printable(YCaption::GetText(content)));
  });
  SetControlHelpService(&help);
  struct Restore {
    ~Restore() {
      SetControlHelpService(nullptr);
      YLibraryGlobals::Get().SetText(YString::Literal("F_Expressions"), YString());
    }
  } restore;
  std::vector<double> xs, ys;
  std::string typed;
  Script script({
      [&](YEnvelopeGraphMenu& menu) { Press(menu.ExpressionButton); },
      [&](YEnvelopeGraphMenu&) {
        // The formula's line has the keyboard focus when the window opens.
        const auto tap = [&](const char* key) {
          input.Key(key, true);
          input.Key(key, false);
        };
        tap("x");
        input.Key("Shift_L", true);
        tap("asciicircum");
        input.Key("Shift_L", false);
        tap("2");
      },
      [&](YEnvelopeGraphMenu&) {
        YGraphExpressionWindow& window = *FindExpressionWindow();
        typed = Printable(window.GetEditor()->GetText());
        xs = Values(true);
        ys = Values(false);
        const YPoint at = ScreenCentre(*window.GetEditor());
        input.MovePointer(at.x, at.y);
        input.Key("F1", true);
        input.Key("F1", false);
      },
      [&](YEnvelopeGraphMenu&) { Press(FindExpressionWindow()->GetOkButton()); },
      [&](YEnvelopeGraphMenu& menu) { Press(DialogButton(menu, 1)); },
  });
  script.ready = [&](std::size_t step) {
    if (script.GaveUp(FindExpressionWindow())) return false;
    if (step == 1 || step == 3) return FindExpressionWindow() != nullptr;
    if (step == 2) return FindExpressionWindow() != nullptr && Envelope().GetCount() == 16 && Values(false).back() == 1.0;
    return step != 4 || FindExpressionWindow() == nullptr;
  };
  ASSERT_TRUE(RunMenu(script)) << "the menu did not run its script";

  EXPECT_EQ(typed, "x^2");
  ASSERT_EQ(xs.size(), 16u);
  for (std::size_t k = 0; k < xs.size(); ++k) {
    EXPECT_NEAR(xs[k], k / 15.0, 1e-9) << k;
    EXPECT_NEAR(ys[k], (k / 15.0) * (k / 15.0), 1e-9) << k;
  }
  EXPECT_EQ(Values(false), ys) << "Ok keeps the curve";
  // Once, on the press, though the focused formula's line also sees the release (the presenter
  // here is no modal box that would take it).
  ASSERT_EQ(helpShown.size(), 1u);
  EXPECT_NE(helpShown[0].find("<name>Expression evaluator</name>"), std::string::npos);
  EXPECT_NE(helpShown[0].find(kExpressionLanguageHelp), std::string::npos);
}

// "Step sequencer" opens the step window modally over the menu; a press on a step draws it.
class X11EnvelopeStepSequencer : public X11EnvelopeMenu {
 protected:
  void SetUp() override {
    X11EnvelopeMenu::SetUp();
    SetStepSequenceDialog(&dialog);
    Envelope().BaseValue = 0.25;
  }
  void TearDown() override {
    SetStepSequenceDialog(nullptr);
    X11EnvelopeMenu::TearDown();
  }
  // Opens the window, presses on a step, then runs last (with the window open) and, when
  // closesMenu is false, the menu's Close.
  bool RunSteps(const std::function<void()>& last, bool closesMenu) {
    Script script({
        [&](YEnvelopeGraphMenu& menu) { Press(menu.StepSequencerButton); },
        [&](YEnvelopeGraphMenu&) { Press(FindStepWindow()->GetGraph()); },
        [&](YEnvelopeGraphMenu&) { last(); },
    });
    if (!closesMenu) script.steps.push_back([&](YEnvelopeGraphMenu& menu) { Press(DialogButton(menu, 1)); });
    script.ready = [&](std::size_t step) {
      if (script.GaveUp(FindStepWindow())) return false;
      if (step == 3) return FindStepWindow() == nullptr;
      return step == 0 || FindStepWindow() != nullptr;
    };
    return RunMenu(script);
  }
  YEnvelopeStepSequenceDialog dialog;
};

TEST_F(X11EnvelopeStepSequencer, CancelKeepsThePointsAndTheSteps) {
  const std::vector<double> xs = Values(true), ys = Values(false);
  std::vector<double> drawn;
  ASSERT_TRUE(RunSteps(
      [&] {
        drawn.assign(view.StepValues, view.StepValues + 32);
        Press(FindStepWindow()->GetCancelButton());
      },
      false))
      << "the menu did not run its script";
  EXPECT_EQ(std::count(drawn.begin(), drawn.begin() + 8, 0.25), 7) << "the press drew one step";
  EXPECT_EQ(Values(true), xs);
  EXPECT_EQ(Values(false), ys);
  EXPECT_EQ(view.StepCount, 8);
  EXPECT_EQ(std::vector<double>(view.StepValues, view.StepValues + 32), std::vector<double>(32, 0.25));
}

TEST_F(X11EnvelopeStepSequencer, OkMakesTheStepsTheEnvelopesStairs) {
  std::vector<double> drawn;
  ASSERT_TRUE(RunSteps(
      [&] {
        drawn.assign(view.StepValues, view.StepValues + 32);
        Press(FindResultButton(*FindStepWindow(), 1));
      },
      true))
      << "Ok closes the window and the menu";
  EXPECT_EQ(std::count(drawn.begin(), drawn.begin() + 8, 0.25), 7) << "the press drew one step";
  ASSERT_EQ(Envelope().GetCount(), 9);
  for (std::int32_t i = 0; i <= 8; ++i) {
    EXPECT_EQ(Envelope().GetPoint(i).X, i / 8.0) << i;
    EXPECT_EQ(Envelope().GetPoint(i).Y, drawn[std::size_t(std::min(i, 7))]) << i;
    EXPECT_EQ(Envelope().GetPoint(i).Type, 8) << i;
  }
}

}  // namespace
}  // namespace x11_envelope_menu_test
