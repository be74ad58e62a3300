/*
 * Checks how the keyboard focus moves through a window's controls and what keys do on the way: Tab
 * and arrow steps, shortcuts, and the help keys, together with the help menu of a right click.
 * Build makes a row with one hidden, one disabled and one nested control, so a walk has something
 * to pass over. Keys are sent to the window, which hands them down the focus path unless it uses
 * them itself. Shortcut and right-click handlers are posted, so their log entries appear after
 * DrainGuiQueue.
 */
#include "ControlTestSupport.h"

namespace {

class FocusTest : public ControlTest {
 protected:
  // W { X1, X2 hidden, X3 disabled, Q { X5 }, X4 }, each 20 x 20 in a row.
  void Build(bool shown) {
    window = MakeWindow({400, 100}, true);
    // The window is native either way; hiding it gives the state before it is shown, in which the
    // walk accepts hidden controls.
    if (!shown) system->HideNativeWindow(*window);
    x1 = Add(window, "X1", {0, 0}, {20, 20});
    x2 = Add(window, "X2", {30, 0}, {20, 20});
    x3 = Add(window, "X3", {60, 0}, {20, 20});
    q = Add(window, "Q", {90, 0}, {40, 40});
    // Q is a mere container: Tab passes it and goes on to its child X5.
    q->SetFlag(flags::kTabStop, false);
    x5 = Add(q, "X5", {0, 0}, {20, 20});
    x4 = Add(window, "X4", {140, 0}, {20, 20});
    window->LayoutWindow();
    x2->SetVisible(false);
    x3->SetEnabled(false);
  }
  // Gives null for a label not in the list, so the tables have to use the labels set in Build.
  LogControl* ByLabel(const std::string& label) {
    for (LogControl* control : {x1, x2, x3, x4, x5, q})
      if (control->label == label) return control;
    return nullptr;
  }

  LogControl* window = nullptr;
  LogControl *x1 = nullptr, *x2 = nullptr, *x3 = nullptr, *x4 = nullptr, *x5 = nullptr, *q = nullptr;
};

TEST_F(FocusTest, TabRingTable) {
  struct Case {
    bool shown;
    const char* from;
    std::int32_t key;
    std::uint8_t modifiers;
    const char* to;
  };
  // Key 9 is Tab; 37 and 38 step back, 39 and 40 forward. From X1 the walk passes X2 (hidden), X3
  // (disabled) and Q (no tab stop) and stops at X5.
  const Case cases[] = {
      {true, "X1", 9, 0, "X5"},
      {true, "X5", 9, 0, "X4"},
      // From the last control the walk passes the window and starts again at the front.
      {true, "X4", 9, 0, "X1"},
      {true, "X1", 9, YInputEvent::kShift, "X4"},
      {true, "X4", 9, YInputEvent::kShift, "X5"},
      {true, "X5", 37, 0, "X1"},
      {true, "X5", 38, 0, "X1"},
      {true, "X1", 39, 0, "X5"},
      {true, "X1", 40, 0, "X5"},
      // Before its window is shown a hidden control takes the focus.
      {false, "X1", 9, 0, "X2"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(std::string(test.from) + " key " + std::to_string(test.key) + " shown " +
                 std::to_string(test.shown));
    Build(test.shown);
    ByLabel(test.from)->SetFocus();
    ASSERT_EQ(window->GetFocusedControl(), ByLabel(test.from));
    EXPECT_EQ(Send(window, MakeInput(13, 0, 0, test.modifiers, test.key)), 1);
    // Checked between the two key events: the key down moves the focus, and the key up is merely
    // answered as handled.
    EXPECT_EQ(window->GetFocusedControl(), ByLabel(test.to));
    EXPECT_EQ(Send(window, MakeInput(14, 0, 0, test.modifiers, test.key)), 1);
    windows.clear();
    log.clear();
  }
}

TEST_F(FocusTest, FocusChangesTellBothControlsAndSetTheFocusPath) {
  Build(true);
  x1->SetFocus();
  log.clear();
  x5->SetFocus();
  // 17 is the loss and 16 the gain; the old control hears first.
  EXPECT_EQ(Log(), "X1:17 X5:16");
  // Q is on the path although it is no tab stop itself.
  EXPECT_EQ(window->GetFocusChild(), q);
  EXPECT_EQ(q->GetFocusChild(), x5);
  EXPECT_TRUE(x5->HasFocus());
  EXPECT_EQ(x5->GetDrawState() & YControl::kDrawFocused, YControl::kDrawFocused);
  // Keys go down the focus path.
  log.clear();
  Send(window, MakeInput(13, 0, 0, 0, 65));
  EXPECT_EQ(Log(), "X5:13");
}

TEST_F(FocusTest, HidingOrDisablingTheContainerOfTheFocusMovesIt) {
  Build(true);
  x5->SetFocus();
  EXPECT_TRUE(q->SetVisible(false));
  EXPECT_EQ(window->GetFocusedControl(), x4);
  // The hidden notification reached the container and its visible descendants.
  EXPECT_NE(Log().find("Q:19 X5:19"), std::string::npos);
  // The answer says whether anything changed, so hiding a hidden control gives false.
  EXPECT_FALSE(q->SetVisible(false));
  EXPECT_TRUE(q->SetVisible(true));
  // Puts the focus back inside Q, so that disabling has to move it just as hiding did.
  x5->SetFocus();
  q->SetEnabled(false);
  EXPECT_EQ(window->GetFocusedControl(), x4);
}

TEST_F(FocusTest, WithNoOtherControlToTakeItTheFocusStaysAndTheKeysStillCount) {
  window = MakeWindow({100, 100});
  x1 = Add(window, "X1", {0, 0}, {20, 20});
  window->LayoutWindow();
  x1->SetFocus();
  // The walk finds no other stop, yet the key is answered as handled.
  for (std::int32_t key : {9, 37, 38, 39, 40}) {
    EXPECT_EQ(Send(window, MakeInput(13, 0, 0, 0, key)), 1);
    EXPECT_EQ(window->GetFocusedControl(), x1);
  }
  x1->SetVisible(false);
  EXPECT_EQ(window->GetFocusedControl(), x1) << "no control takes it, so it stays";
}

TEST_F(FocusTest, ShortcutMatchingTable) {
  struct Case {
    std::uint8_t entryModifiers;
    bool allowExtra;
    std::uint8_t eventModifiers;
    bool matches;
  };
  const std::uint8_t ctrl = YInputEvent::kControl, shift = YInputEvent::kShift;
  // With allowExtra the event may hold more modifiers than the entry: control and shift together
  // then match a control entry. Shift alone lacks control and fails even so.
  const Case cases[] = {
      {ctrl, true, ctrl, true},
      {ctrl, true, std::uint8_t(ctrl | shift), true},
      {ctrl, false, ctrl, true},
      {ctrl, false, std::uint8_t(ctrl | shift), false},
      {ctrl, true, shift, false},
      // Mouse buttons held play no part.
      {ctrl, false, std::uint8_t(ctrl | YInputEvent::kLeftButton | YInputEvent::kRightButton), true},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(std::to_string(test.entryModifiers) + " extra " + std::to_string(test.allowExtra) + " event " +
                 std::to_string(test.eventModifiers));
    Build(true);
    // The fourth argument is false here and true for the window-level shortcuts of the next test.
    // With false, X1 hears the key itself, hence the X1:13 entries.
    x1->AddShortcut(83, test.entryModifiers, test.allowExtra, false, x1, &LogControl::Shortcut);
    x1->SetFocus();
    log.clear();
    const std::int32_t down = Send(window, MakeInput(13, 0, 0, test.eventModifiers, 83));
    EXPECT_EQ(down, test.matches ? 1 : 0);
    // The handler runs from the GUI queue.
    EXPECT_EQ(Log(), "X1:13");
    DrainGuiQueue();
    EXPECT_EQ(Log(), test.matches ? "X1:13 X1:shortcut 83" : "X1:13");
    // A key up reports the match without running the handler.
    log.clear();
    EXPECT_EQ(Send(window, MakeInput(14, 0, 0, test.eventModifiers, 83)), test.matches ? 1 : 0);
    EXPECT_EQ(Log(), "X1:14");
    windows.clear();
    log.clear();
  }
}

TEST_F(FocusTest, WindowLevelShortcutsRunBeforeTheFocusedControlAndOnlyTheFirstMatchRuns) {
  Build(true);
  window->AddShortcut(83, YInputEvent::kControl, false, true, window, &LogControl::Shortcut);
  window->AddShortcut(83, YInputEvent::kControl, false, true, x4, &LogControl::Shortcut);
  x1->SetFocus();
  log.clear();
  EXPECT_EQ(Send(window, MakeInput(13, 0, 0, YInputEvent::kControl, 83)), 1);
  DrainGuiQueue();
  // No X1:13 appears: the match keeps the key from the focused control. X4's equal entry was added
  // second and does not run.
  EXPECT_EQ(Log(), "W:shortcut 83");
  // An entry whose handler's object is gone matches nothing.
  windows.clear();
  log.clear();
  Build(true);
  {
    // Destroyed at the closing brace while its entry stays first in the window's list, so the
    // search has to pass it to reach X4's.
    LogControl gone(nullptr, "G", &log);
    window->AddShortcut(83, 0, false, true, &gone, &LogControl::Shortcut);
  }
  window->AddShortcut(83, 0, false, true, x4, &LogControl::Shortcut);
  log.clear();
  Send(window, MakeInput(13, 0, 0, 0, 83));
  DrainGuiQueue();
  EXPECT_EQ(Log(), "X4:shortcut 83");
}

TEST_F(FocusTest, HelpKeysOpenTheHelpOfTheDeepestControlUnderThePointer) {
  RecordingHelp help;
  struct Case {
    std::int32_t key;
    std::uint8_t modifiers;
    bool opens;
  };
  // 112 opens the help with or without Shift, while 72 needs Control.
  const Case cases[] = {{112, 0, true}, {72, YInputEvent::kControl, true}, {72, 0, false}, {112, YInputEvent::kShift, true}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.key);
    Build(true);
    x1->SetFocus();
    x5->handled = {};
    help.opened.clear();
    // The pointer is over X5 inside Q; the focus is elsewhere.
    const std::int32_t result = Send(window, MakeInput(13, 95, 5, test.modifiers, test.key));
    EXPECT_EQ(result, 0) << "opening the help does not change the result";
    EXPECT_EQ(help.opened, test.opens ? std::vector<YControl*>{x5} : std::vector<YControl*>{});
    windows.clear();
  }
  // Without the window's help-keys flag nothing opens.
  Build(true);
  window->SetFlag(flags::kHelpKeys, false);
  help.opened.clear();
  Send(window, MakeInput(13, 95, 5, 0, 112));
  EXPECT_TRUE(help.opened.empty());
}

TEST_F(FocusTest, RightReleaseOnAControlWithHelpShowsTheHelpMenuUnlessItHasARightClickHandler) {
  RecordingHelp help;
  RecordingMenus menus;
  Build(true);
  x4->SetHelpText(YString("Knob help"));
  Send(window, MakeInput(1, 145, 5));
  menus.answer = 1;
  // The release is what shows the menu. Its answer picks the outcome: 1 opens the help, -1 does
  // not.
  EXPECT_EQ(Send(window, MakeInput(4, 145, 5)), 1);
  ASSERT_EQ(menus.shown.size(), 1u);
  ASSERT_EQ(menus.shown[0].size(), 1u);
  EXPECT_TRUE(menus.shown[0][0].caption == YString("Help"));
  EXPECT_TRUE(menus.shown[0][0].help == YString("Displays information about the control."));
  EXPECT_EQ(help.opened, std::vector<YControl*>{x4});
  // Not chosen: no help.
  menus.answer = -1;
  Send(window, MakeInput(1, 145, 5));
  Send(window, MakeInput(4, 145, 5));
  EXPECT_EQ(help.opened.size(), 1u);
  // A right-click handler takes the place of the menu.
  x4->Events().RightClick.AddHandler(x4, &LogControl::RightClicked);
  Send(window, MakeInput(1, 145, 5));
  Send(window, MakeInput(4, 145, 5));
  DrainGuiQueue();
  // Still two, from the releases before the handler was added.
  EXPECT_EQ(menus.shown.size(), 2u);
  EXPECT_NE(Log().find("X4:right click"), std::string::npos);
}

TEST_F(FocusTest, AControlDeletedWhileItsHelpMenuRunsIsNotTouchedAgain) {
  RecordingHelp help;
  RecordingMenus menus;
  Build(true);
  x4->SetHelpText(YString("Knob help"));
  menus.answer = 1;
  // exchange clears x4 before the delete, so the fixture keeps no pointer to the dead control. The
  // menu then answers 1 for a control that is gone.
  menus.whileShown = [&] { delete std::exchange(x4, nullptr); };
  Send(window, MakeInput(1, 145, 5));
  // Still answered as handled, although no help opens.
  EXPECT_EQ(Send(window, MakeInput(4, 145, 5)), 1);
  EXPECT_EQ(menus.shown.size(), 1u);
  EXPECT_TRUE(help.opened.empty());
  // The window goes on routing to the controls that are left.
  menus.whileShown = nullptr;
  x1->SetHelpText(YString("Other help"));
  Send(window, MakeInput(1, 5, 5));
  Send(window, MakeInput(4, 5, 5));
  // The menu's answer is still 1, so X1's help opens, which shows that neither hover nor capture
  // leads to the deleted control.
  EXPECT_EQ(help.opened, std::vector<YControl*>{x1});
}

}  // namespace
