/*
 * Drives mouse, key, activation and file-drop events through a small control tree and checks which
 * control gets each of them, in what order and with what answer. A typical test calls Build,
 * passes events to Send and compares Log() with label:type entries; clicks and similar
 * notifications are posted, so they join the log after DrainGuiQueue. Focus, capture, hover and
 * held-button state carries over from one event to the next, so the order of the Send calls
 * matters. Tests that build a tree per case empty windows between cases. Two tests hold
 * GetDeepestControlAt against a plain recursive walk over many points.
 */
#include <cmath>
#include <utility>

#include "ControlTestSupport.h"
#include "foundation/text/YStringList.h"

namespace {

// Window W (400 x 300) { panel P at (10, 10), 200 x 100 { A (0, 0) 40 x 20 round, B (20, 0) 40 x 20
// over A's right half, C (100, 0) 40 x 20 disabled } }.
class DispatchTest : public ControlTest {
 protected:
  // In window coordinates A spans (10, 10)-(50, 30) with its centre at (30, 20) and radius 10, B
  // (30, 10)-(70, 30) and C (110, 10)-(150, 30). A is added before B and wins the points both
  // hold: (35, 20) goes to A, (65, 20) to B. The tests' points rest on these numbers.
  void Build(bool native = true) {
    window = MakeWindow({400, 300}, native);
    panel = Add(window, "P", {10, 10}, {200, 100});
    a = Add(panel, "A", {0, 0}, {40, 20});
    a->SetFlag(flags::kRound, true);
    b = Add(panel, "B", {20, 0}, {40, 20});
    c = Add(panel, "C", {100, 0}, {40, 20});
    c->SetEnabled(false);
    window->LayoutWindow();
    // logged is the set of event types a control writes to the log, so moves, double clicks and
    // enters stay out until a test adds them. The window is included, so an event that falls
    // through to it shows as a W entry.
    for (LogControl* control : {static_cast<LogControl*>(window), panel, a, b, c}) control->logged = {0, 1, 3, 4};
  }

  LogControl* window = nullptr;
  LogControl* panel = nullptr;
  LogControl* a = nullptr;
  LogControl* b = nullptr;
  LogControl* c = nullptr;
};

TEST_F(DispatchTest, MouseRoutingTable) {
  struct Step {
    std::int32_t type;
    YPoint at;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    const char* expected;
  };
  // Types 0 and 3 are the left press and release, 1 and 4 the right ones. (28, 16) lies 2 left of
  // and 4 above A's centre, about 4.5 pixels away and so inside the radius of 10, and left of B's
  // edge at 30. A release outside the frame still reaches A, which has the capture, but posts no
  // click.
  const Case cases[] = {
      {"press and release in A", {{0, {35, 20}}, {3, {35, 20}}}, "A:0 A:3 A:click"},
      {"released outside the frame", {{0, {35, 20}}, {3, {300, 250}}}, "A:0 A:3"},
      {"release without a press", {{3, {35, 20}}}, ""},
      // (15, 20) lies 15 pixels from A's centre: outside its circle, so the panel takes it.
      {"outside the round control", {{0, {15, 20}}, {3, {15, 20}}}, "P:0 P:3 P:click"},
      {"inside the round control", {{0, {28, 16}}, {3, {28, 16}}}, "A:0 A:3 A:click"},
      {"only B", {{0, {65, 20}}, {3, {65, 20}}}, "B:0 B:3 B:click"},
      {"disabled C is passed over", {{0, {115, 15}}, {3, {115, 15}}}, "P:0 P:3 P:click"},
      {"right button", {{1, {65, 20}}, {4, {65, 20}}}, "B:1 B:4"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    Build();
    for (const Step& step : test.steps) Send(window, MakeInput(step.type, step.at.x, step.at.y));
    // Clicks are posted: nothing of them ran during the dispatch.
    for (const std::string& entry : log) EXPECT_EQ(entry.find("click"), std::string::npos) << entry;
    // Runs the posted clicks, which therefore stand last in the expected strings.
    DrainGuiQueue();
    EXPECT_EQ(Log(), test.expected);
    // Holds for the case without a press too: whatever the steps were, no capture is left in the
    // backend or in the window.
    EXPECT_EQ(backend->GetCaptureWindow(), 0u);
    EXPECT_EQ(window->GetCaptureChild(), nullptr);
    EXPECT_TRUE(window->InputPointersAreValid());
    windows.clear();
    log.clear();
  }
}

// Capture is a chain in which a parent stores the next child on the way: the window names the
// panel and the panel names B, while the backend holds the native capture beside it.
TEST_F(DispatchTest, PressTakesCaptureAndFocusAndDragsKeepGoingToTheCapturingControl) {
  Build();
  EXPECT_EQ(Send(window, MakeInput(0, 65, 20)), 1) << "a movable window reports a left press handled";
  EXPECT_EQ(window->GetFocusedControl(), b);
  EXPECT_EQ(window->GetCaptureChild(), panel);
  EXPECT_EQ(panel->GetCaptureChild(), b);
  EXPECT_NE(backend->GetCaptureWindow(), 0u);
  EXPECT_EQ(b->GetDrawState() & YControl::kDrawPressed, YControl::kDrawPressed);
  // A move over A while B holds the capture still goes to B, and changes no hover.
  b->logged.insert(9);
  a->logged.insert(9);
  // Both controls log moves now, so routing by position would end the log with A:9, since (35, 20)
  // lies in A.
  Send(window, MakeInput(9, 35, 20));
  EXPECT_EQ(log.back(), "B:9");
  // No move came before the press, so it was the press that made B the hover child.
  EXPECT_EQ(panel->GetHoverChild(), b);
  Send(window, MakeInput(3, 65, 20));
  EXPECT_EQ(backend->GetCaptureWindow(), 0u);
  EXPECT_EQ(b->GetDrawState() & YControl::kDrawPressed, 0);
}

// With forwarded set, a press takes the normal route to B and sets its held bit, but leaves the
// focus and both kinds of capture alone. The test above sends a plain press to the same point for
// comparison.
TEST_F(DispatchTest, ForwardedPressNeitherFocusesNorCapturesButHoldsTheButton) {
  Build();
  YInputEvent press = MakeInput(0, 65, 20);
  press.forwarded = 1;
  Send(window, press);
  EXPECT_EQ(Log(), "B:0");
  EXPECT_EQ(window->GetFocusedControl(), nullptr);
  EXPECT_EQ(window->GetCaptureChild(), nullptr);
  EXPECT_EQ(backend->GetCaptureWindow(), 0u);
  EXPECT_TRUE(b->HasFlag(flags::kLeftHeld));
  // Nor does a forwarded move change the hover.
  YControl* hovered = panel->GetHoverChild();
  YInputEvent move = MakeInput(9, 115, 80);
  move.forwarded = 1;
  Send(window, move);
  EXPECT_EQ(panel->GetHoverChild(), hovered);
}

TEST_F(DispatchTest, InputHandlerThatSwallowsStopsTheEventAndTheStyleSeesItFirst) {
  Build();
  struct Swallower : YTrackedObject {
    // The handler can change the event through args: writing -1 to its type ends the route, and
    // Send still answers 1. B then logs nothing and the press sets no focus.
    std::int32_t Input(YControlInputArgs& args) {
      seen.push_back(args.event.type);
      if (args.event.type == swallow) args.event.type = -1;
      return 0;
    }
    std::vector<std::int32_t> seen;
    std::int32_t swallow = 0;
  } swallower;
  window->Events().Input.AddHandler(&swallower, &Swallower::Input);
  EXPECT_EQ(Send(window, MakeInput(0, 65, 20)), 1);
  EXPECT_EQ(Log(), "");
  EXPECT_EQ(window->GetFocusedControl(), nullptr);
  // The style's pre-filter comes before the input event.
  style.swallowType = 1;
  const std::size_t seen = swallower.seen.size();
  EXPECT_EQ(Send(window, MakeInput(1, 65, 20)), 1);
  EXPECT_EQ(swallower.seen.size(), seen);
  // A left release fires the input event after routing, not before.
  style.swallowType = -100;
  swallower.swallow = 99;
  swallower.seen.clear();
  Send(window, MakeInput(3, 65, 20));
  // One entry: the handler hears of the release once, not on the way down as well.
  EXPECT_EQ(swallower.seen, std::vector<std::int32_t>({3}));
}

// Input handlers on controls below the window, joined either way, with the record or without it,
// see the events routed through them (a move before the route goes on, a left release on the
// answer's way up) until they leave: a handler without a record sets the control's bit as well.
TEST_F(DispatchTest, InputHandlersBelowTheWindowSeeTheRouteUntilTheyLeave) {
  // Input notes the control and the event type, so the order of the calls can be checked; Count
  // takes no arguments and can prove just their number.
  struct Watcher : YTrackedObject {
    std::int32_t Input(YControlInputArgs& args) {
      seen.push_back(static_cast<LogControl*>(args.control)->label + ":" + std::to_string(args.event.type));
      return 0;
    }
    void Count() { ++count; }
    std::vector<std::string> seen;
    std::int32_t count = 0;
  };
  struct Case {
    const char* name;
    // once picks AddMethodHandler over AddHandler, and record picks the handler that takes
    // YControlInputArgs. In spite of its name, once does not limit the calls: such a handler still
    // sees all three events.
    bool once;
    bool record;
  };
  const Case cases[] = {{"AddHandler", false, true},
                        {"AddMethodHandler", true, true},
                        {"AddHandler without a record", false, false},
                        {"AddMethodHandler without a record", true, false}};
  // The panel sees the move and the press before B does, and the left release after B. The six
  // entries are also the count expected of handlers without a record.
  const std::vector<std::string> route = {"P:9", "B:9", "P:0", "B:0", "B:3", "P:3"};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    Build();
    Watcher watcher;
    for (LogControl* control : {panel, b}) {
      // Bound by reference, so that the handlers join the control's own event and not a copy.
      auto& input = control->Events().Input;
      if (test.once && test.record) {
        input.AddMethodHandler(&watcher, &Watcher::Input);
      } else if (test.once) {
        input.AddMethodHandler(&watcher, &Watcher::Count);
      } else if (test.record) {
        input.AddHandler(&watcher, &Watcher::Input);
      } else {
        input.AddHandler(&watcher, &Watcher::Count);
      }
    }
    Send(window, MakeInput(9, 65, 20));
    Send(window, MakeInput(0, 65, 20));
    Send(window, MakeInput(3, 65, 20));
    if (test.record) {
      EXPECT_EQ(watcher.seen, route);
    } else {
      EXPECT_EQ(watcher.count, static_cast<std::int32_t>(route.size()));
    }
    watcher.seen.clear();
    watcher.count = 0;
    // The same call takes off a handler joined in any of the four ways.
    for (LogControl* control : {panel, b}) control->Events().Input.RemoveHandlersOf(&watcher);
    // (66, 20) is still over B alone, so a handler left behind would see the same six steps again.
    Send(window, MakeInput(9, 66, 20));
    Send(window, MakeInput(0, 66, 20));
    Send(window, MakeInput(3, 66, 20));
    EXPECT_TRUE(watcher.seen.empty());
    EXPECT_EQ(watcher.count, 0);
    windows.clear();
    log.clear();
  }
}

// The window's input handler runs after its hit test found the panel: what it changes of the
// panel's state holds for the rest of the route.
TEST_F(DispatchTest, AHandlerThatDisablesOrHidesThePanelMidRouteKeepsThePressFromItsChild) {
  struct Case {
    const char* name;
    bool hide;
    const char* expected;
  };
  const Case cases[] = {
      {"disabled: the panel takes the press itself", false, "P:0"},
      {"hidden: the window takes it", true, "W:0"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    Build();
    // Runs from the window's Input event, when the panel is already found as the next stop.
    // Without it the press at (65, 20) would log B:0.
    struct Changer : YTrackedObject {
      std::int32_t Input(YControlInputArgs&) {
        if (hide) {
          panel->SetVisible(false);
        } else {
          panel->SetEnabled(false);
        }
        return 0;
      }
      YControl* panel = nullptr;
      bool hide = false;
    } changer;
    changer.panel = panel;
    changer.hide = test.hide;
    window->Events().Input.AddHandler(&changer, &Changer::Input);
    Send(window, MakeInput(0, 65, 20));
    EXPECT_EQ(Log(), test.expected);
    windows.clear();
    log.clear();
  }
}

TEST_F(DispatchTest, HoverFollowsThePointerAndHiddenOrDeletedControlsLeaveIt) {
  Build();
  // Types 11 and 12 are enter and leave. The window keeps the set from Build, so its own enter
  // does not show in the log.
  for (LogControl* control : {a, b, panel}) control->logged = {11, 12};
  Send(window, MakeInput(9, 65, 20));
  // Enters run from the outside in.
  EXPECT_EQ(Log(), "P:11 B:11");
  EXPECT_TRUE(b->HasFlag(flags::kHovered));
  log.clear();
  Send(window, MakeInput(9, 28, 16));
  // The panel stays hovered and hears nothing when the pointer goes from one child to the other;
  // the leave comes before the enter.
  EXPECT_EQ(Log(), "B:12 A:11");
  EXPECT_EQ(panel->GetHoverChild(), a);
  log.clear();
  Send(window, MakeInput(9, 300, 250));
  // Leaves run from the inside out, the reverse of the enters.
  EXPECT_EQ(Log(), "A:12 P:12");
  EXPECT_EQ(window->GetHoverChild(), nullptr);
  // The repaint-on-hover bit gives the hovered draw state.
  Send(window, MakeInput(9, 65, 20));
  // Being hovered is not enough for the draw state: the bit appears once the flag is set, with no
  // further event.
  EXPECT_EQ(b->GetDrawState() & YControl::kDrawHovered, 0);
  b->SetFlag(flags::kRepaintsOnHover, true);
  EXPECT_EQ(b->GetDrawState() & YControl::kDrawHovered, YControl::kDrawHovered);
}

// A control of the base class is spared building its enters and leaves: it keeps the work Deliver
// does for them, as a derived control does.
TEST_F(DispatchTest, EntersAndLeavesRepaintAndReleaseTheButtonsOfPlainAndDerivedControlsAlike) {
  for (const bool plain : {true, false}) {
    SCOPED_TRACE(plain ? "plain" : "derived");
    LogControl* root = MakeWindow({400, 300});
    // A plain YControl writes no log, so both kinds are judged by their flags and by the window's
    // dirty rectangle.
    YControl* x = plain ? new YControl(root, YString("X")) : Add(root, "X", {}, {});
    x->Place({10, 10}, {40, 20});
    x->SetFlag(flags::kRepaintsOnHover, true);
    root->LayoutWindow();
    // The first paint sizes the back buffer, which marks the window once more.
    const auto settle = [root] {
      for (int i = 0; i < 3 && root->IsDirty(); ++i) root->RepaintNow();
    };
    settle();
    ASSERT_FALSE(root->IsDirty());
    Send(root, MakeInput(YInputEvent::kMouseMove, 20, 15));
    EXPECT_TRUE(x->HasFlag(flags::kHovered));
    // (10, 10) plus 40 x 20 gives right 50 and bottom 30, so exactly X is marked. This proves
    // something just because the window was clean before the move.
    EXPECT_EQ(root->GetDirtyRect(), (YRect{10, 10, 50, 30}));
    settle();
    // Set by hand and not by presses: a real press would take the capture and change where the
    // next move goes.
    for (const flags::Bit held : {flags::kLeftHeld, flags::kRightHeld, flags::kMiddleHeld}) x->SetFlag(held, true);
    Send(root, MakeInput(YInputEvent::kMouseMove, 300, 250));
    EXPECT_FALSE(x->HasFlag(flags::kHovered));
    for (const flags::Bit held : {flags::kLeftHeld, flags::kRightHeld, flags::kMiddleHeld})
      EXPECT_FALSE(x->HasFlag(held));
    EXPECT_EQ(root->GetDirtyRect(), (YRect{10, 10, 50, 30}));
    windows.clear();
  }
}

// Logs where each enter and leave says the pointer is; the first of them runs whileHovered.
class HoverPlaceLog : public LogControl {
 public:
  using LogControl::LogControl;
  // Write comes first, so an entry shows the place the control was told before whileHovered
  // changes anything. The last call names YControl, so LogControl's own handling is passed over.
  std::int32_t OnEvent(YInputEvent* event) override {
    if (event->type == YInputEvent::kMouseEnter || event->type == YInputEvent::kMouseLeave) {
      Write(std::to_string(event->type) + "@" + std::to_string(event->x) + "," + std::to_string(event->y));
      // Empties the member before the call, so an enter or leave raised inside the callback finds
      // it null and cannot start it again.
      if (whileHovered) std::exchange(whileHovered, nullptr)();
    }
    return YControl::OnEvent(event);
  }
  std::function<void()> whileHovered;
};

TEST_F(DispatchTest, TheEntersAndLeavesOfOneMoveTakeThePointerAsItWasWhenTheMoveCameUnlessItIsWarped) {
  struct Case {
    const char* name;
    // Run by the panel's enter, the first of the move to (65, 20).
    std::function<void(YControl& window)> change;
    const char* expected;
  };
  // The window lies at (100, 100) on the screen, hence the 100 + in the pointer positions. In the
  // first case B's enter still says (65, 20) although the pointer is at (300, 250) by then; in the
  // second, SetCursorPosition replaces the place for the rest of the move.
  const Case cases[] = {
      {"the pointer moves on", [&](YControl&) { backend->SetPointerPosition({100 + 300, 100 + 250}); },
       "P:11@65,20 B:11@65,20 B:12@28,16 A:11@28,16"},
      {"the panel warps the pointer", [&](YControl& window) { window.SetCursorPosition(25, 15); },
       "P:11@65,20 B:11@25,15 B:12@28,16 A:11@28,16"},
      // As a modal loop run by a handler does: its events ask for themselves.
      {"an event is dispatched meanwhile",
       [&](YControl& window) {
         backend->SetPointerPosition({100 + 300, 100 + 250});
         YInputEvent hidden;
         hidden.type = YInputEvent::kHidden;
         hidden.target = &window;
         // The nested dispatch drops the place kept for the outer move, so B's enter, which comes
         // after it, gets the backend's pointer: (300, 250).
         window.DispatchEvent(hidden);
       },
       "P:11@65,20 W:19 B:11@300,250 B:12@28,16 A:11@28,16"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    LogControl* root = MakeWindow({400, 300});
    auto* panel = new HoverPlaceLog(root, "P", &log);
    panel->Place({10, 10}, {200, 100});
    auto* a = new HoverPlaceLog(panel, "A", &log);
    a->Place({0, 0}, {40, 20});
    a->SetFlag(flags::kRound, true);
    auto* b = new HoverPlaceLog(panel, "B", &log);
    b->Place({20, 0}, {40, 20});
    root->LayoutWindow();
    // Hooked to the panel because its enter comes before B's, so the change falls between the two.
    panel->whileHovered = [&] { test.change(*root); };
    // The backend's pointer is put where the event says it is, so a difference in the log can come
    // from the change alone.
    backend->SetPointerPosition({100 + 65, 100 + 20});
    Send(root, MakeInput(YInputEvent::kMouseMove, 65, 20));
    // The next move asks again.
    backend->SetPointerPosition({100 + 28, 100 + 16});
    Send(root, MakeInput(YInputEvent::kMouseMove, 28, 16));
    EXPECT_EQ(Log(), test.expected);
    windows.clear();
    log.clear();
  }
}

TEST_F(DispatchTest, WithoutTheUnderPointerCapabilityOnlyTheVisibleRectangleCounts) {
  // Set before Build, so the whole route runs without the capability.
  system->SetCapabilities(0);
  Build();
  panel->logged = {11, 12};
  Send(window, MakeInput(9, 65, 20));
  EXPECT_TRUE(panel->HasFlag(flags::kHovered));
  log.clear();
  // Still the panel's hover child, but the point has left the panel: it leaves.
  Send(panel, MakeInput(9, 300, 250));
  // B's leave would not show here, because its logged set has no 12.
  EXPECT_EQ(Log(), "P:12");
}

TEST_F(DispatchTest, DoubleClicksAndPressEventsArePostedInsideTheFrameOnly) {
  Build();
  b->SetFlag(flags::kClickable, true);
  Send(window, MakeInput(0, 65, 20));
  Send(window, MakeInput(3, 65, 20));
  Send(window, MakeInput(6, 65, 20));
  Send(window, MakeInput(3, 65, 20));
  DrainGuiQueue();
  // Type 6, the double click, is not in B's logged set and leaves no direct entry. The first three
  // entries come during Send; the other four were posted and run in that order on draining. The
  // second press is the 6 itself, which posts double in place of press.
  EXPECT_EQ(Log(), "B:0 B:3 B:3 B:press B:click B:double B:click");
}

TEST_F(DispatchTest, RightOrMiddlePressIsAlwaysHandledAndALeftPressOnlyOnAMovableWindow) {
  Build();
  window->SetFlag(flags::kMovable, false);
  // (300, 250) is outside the panel, so the window itself takes the event and the answer is its
  // own.
  EXPECT_EQ(Send(window, MakeInput(0, 300, 250)), 0);
  EXPECT_EQ(Send(window, MakeInput(3, 300, 250)), 0);
  EXPECT_EQ(Send(window, MakeInput(1, 300, 250)), 1);
  EXPECT_EQ(Send(window, MakeInput(2, 300, 250)), 1);
  window->SetFlag(flags::kMovable, true);
  EXPECT_EQ(Send(window, MakeInput(0, 300, 250)), 1);
}

TEST_F(DispatchTest, EscapeDuringADragCancelsTheDragInsteadOfClosingTheWindow) {
  Build();
  // The source hears the end, not the control that has the focus.
  b->SetFocus();
  // A is the source while B has the focus, so the log can tell the two apart.
  YControl::StartDragDrop(a, YString("data"));
  // 27 is Escape. The drag uses up the first one, and the window stays visible until the second.
  EXPECT_EQ(Send(window, MakeInput(13, 0, 0, 0, 27)), 1);
  EXPECT_EQ(Log(), "A:drag refused");
  EXPECT_FALSE(YControlDrag::Get().IsRunning());
  EXPECT_TRUE(system->IsWindowVisible(*window));
  EXPECT_EQ(Send(window, MakeInput(13, 0, 0, 0, 27)), 1);
  EXPECT_FALSE(system->IsWindowVisible(*window));
  // A window that does not close on Escape leaves the key unhandled.
  window->SetFlag(flags::kCloseOnEscape, false);
  // The window is already hidden by now; the keys are dispatched all the same, and their answer is
  // what counts.
  EXPECT_EQ(Send(window, MakeInput(13, 0, 0, 0, 27)), 0);
  EXPECT_EQ(Send(window, MakeInput(14, 0, 0, 0, 27)), 0);
}

TEST_F(DispatchTest, DeactivatingADialogEndsItsModalLoopUnlessAnOwnedDialogIsShown) {
  // Ending a modal loop needs the native window.
  Build();
  window->SetFlag(flags::kDialog, true);
  window->SetFlag(flags::kEndOnDeactivation, true);
  // Shown from the start, so the first deactivation has to leave the modal result at 0. Hiding it
  // is what lets the same event set the result to 2.
  LogControl* owned = MakeWindow({50, 50}, false);
  owned->SetOwnerWindow(window);
  owned->SetFlag(flags::kDialog, true);
  YInputEvent lost = MakeInput(18);
  lost.activated = 0;
  Send(window, lost);
  EXPECT_EQ(window->GetModalResult(), 0);
  owned->SetVisible(false);
  Send(window, lost);
  EXPECT_EQ(window->GetModalResult(), 2);
  owned->SetOwnerWindow(nullptr);
}

}  // namespace

namespace {

TEST_F(DispatchTest, DroppedFilesGoToTheFirstAcceptingControlUpFromThePointerUnlessADialogIsUp) {
  Build();
  // Answers 1 for the files, unlike the other controls here, which take none even with
  // kAcceptsFiles set. The flag makes a control a candidate; the value it returns decides the
  // answer.
  struct Taker : LogControl {
    using LogControl::LogControl;
    std::int32_t AcceptFiles(const YStringList& files, bool drop) override {
      Write("files " + std::to_string(files.GetCount()) + (drop ? " dropped" : ""));
      return 1;
    }
  };
  auto* taker = new Taker(b, "T", &log);
  taker->Place({0, 0}, {10, 10});
  panel->SetFlag(flags::kAcceptsFiles, true);
  window->SetFlag(flags::kAcceptsFiles, true);
  YStringList files;
  files.Add(YString("/tmp/a.wav"));
  // The pointer over B: B takes no files, the panel does, and passes them to its parent's answer.
  backend->SetPointerPosition({100 + 65, 100 + 20});
  EXPECT_FALSE(window->OnFilesDropped(files)) << "the window itself takes none";
  taker->SetFlag(flags::kAcceptsFiles, true);
  // A corner of the taker outside round A.
  backend->SetPointerPosition({100 + 39, 100 + 10});
  EXPECT_TRUE(window->OnFilesDropped(files));
  EXPECT_EQ(log.back(), "T:files 1 dropped");
  // A modal dialog of the window refuses the drop.
  LogControl* dialog = MakeWindow({50, 50}, false);
  // The flag and the owner link are enough to block the drop; no modal loop is run here.
  dialog->SetFlag(flags::kDialog, true);
  dialog->SetOwnerWindow(window);
  EXPECT_FALSE(window->OnFilesDropped(files));
  dialog->SetOwnerWindow(nullptr);
}

TEST_F(DispatchTest, ThePointerLeavingTheWindowClearsHoverAndCaptureDownTheChains) {
  Build();
  Send(window, MakeInput(9, 65, 20));
  Send(window, MakeInput(0, 65, 20));
  ASSERT_EQ(panel->GetCaptureChild(), b);
  // Screen point (0, 0) is outside the window, so the pointer agrees with the notification that
  // follows.
  backend->SetPointerPosition({0, 0});
  window->OnPointerLeftWindow();
  // B ends both chains, so for B the hovered bit is the telling check; for the window and the
  // panel it is the stored children.
  for (YControl* control : {static_cast<YControl*>(window), static_cast<YControl*>(panel), static_cast<YControl*>(b)}) {
    EXPECT_EQ(control->GetHoverChild(), nullptr);
    EXPECT_EQ(control->GetCaptureChild(), nullptr);
    EXPECT_FALSE(control->HasFlag(flags::kHovered));
  }
  EXPECT_FALSE(b->HasFlag(flags::kLeftHeld)) << "the leave event clears the held buttons";
}

TEST_F(DispatchTest, ForwardingAMouseEventMovesItIntoTheTargetWindow) {
  Build();
  LogControl* other = MakeWindow({200, 200});
  other->SetScreenPosition({150, 120});
  window->SetScreenPosition({100, 100});
  auto* target = Add(other, "O", {0, 0}, {50, 50});
  other->LayoutWindow();
  YInputEvent press = MakeInput(0, 60, 40);
  // (60, 40) in a window at (100, 100) is screen point (160, 140), which is (10, 20) in the window
  // at (150, 120). The event is changed in place, so press holds the new coordinates after the
  // call.
  window->ForwardEvent(other, &press);
  EXPECT_EQ(press.x, 10);
  EXPECT_EQ(press.y, 20);
  EXPECT_EQ(log.back(), "O:0");
  // Unlike a press with forwarded set, this one gives its target the focus.
  EXPECT_EQ(other->GetFocusedControl(), target);
}

}  // namespace

namespace {

// The hit walk as plainly as it reads: every child of every level asked afresh for its flags and
// rectangle, in order, the first that holds the point taken.
YControl* PlainDeepestAt(YControl& control, YPoint point, bool forMouse) {
  for (YControl* child : control.GetChildren()) {
    // Passes over the child together with everything below it.
    if (!child->HasFlag(flags::kVisible) || child->HasFlag(flags::kMouseTransparent)) continue;
    const YRect& rect = child->GetVisibleRect();
    const YPoint local{point.x - child->GetWindowPosition().x, point.y - child->GetWindowPosition().y};
    // Both edges count: with right = 40 a local x of 40 hits and 41 does not. Where neighbours
    // touch, the earlier child gets the shared line.
    if (local.x < rect.left || local.x > rect.right || local.y < rect.top || local.y > rect.bottom) continue;
    if (child->HasFlag(flags::kRound)) {
      // The circle comes from the effective size and not from the visible rectangle: 40 x 20 gives
      // centre (20, 10) and radius 10.
      const YSize size = child->GetEffectiveSize();
      const double dx = local.x - size.width / 2;
      const double dy = local.y - size.height / 2;
      if (std::sqrt(dx * dx + dy * dy) > std::min(size.width, size.height) / 2) continue;
    }
    if (forMouse) {
      // A refused child gives way to later siblings and in the end to the parent, which is how the
      // panel gets the points of disabled C.
      if (!child->HasFlag(flags::kEnabled) || !child->HasFlag(flags::kAcceptsInput)) continue;
      // The child also needs one of three things: to be a frame part, a parent with
      // kChildrenInherit, or kInheritsEnabled of its own.
      if (!child->HasFlag(flags::kFramePart) && !control.HasFlag(flags::kChildrenInherit) &&
          !child->HasFlag(flags::kInheritsEnabled))
        continue;
      // Asks the parent, not the child: under a parent that is not enabled in the tree, no child
      // is taken for the mouse.
      if (!control.IsEnabledInTree()) continue;
    }
    // There is no way back: once a child takes the point, later siblings are not asked, even if
    // nothing deeper is found.
    return PlainDeepestAt(*child, point, forMouse);
  }
  return &control;
}

}  // namespace

TEST_F(DispatchTest, TheHitWalkFollowsEveryChangeOfTheTreeLikeAPlainWalk) {
  Build();
  LogControl* d = Add(b, "D", {5, 5}, {10, 10});
  LogControl* e = nullptr;
  // Compares 115 columns by 65 rows, each point with and without forMouse: 14,950 answers. The
  // grid runs past the panel's edges at 210 and 110, so the window's own area is sampled too.
  auto answers = [&] {
    std::vector<const YControl*> found;
    for (std::int32_t y = 0; y < 130; y += 2)
      for (std::int32_t x = 0; x < 230; x += 2)
        for (const bool forMouse : {true, false}) {
          const YPoint point{x, y};
          YControl* walked = window->GetDeepestControlAt(point, forMouse);
          EXPECT_EQ(walked, PlainDeepestAt(*window, point, forMouse)) << x << "," << y << " mouse " << forMouse;
          // Kept to be compared as addresses. After B is deleted the older answers still name it,
          // so they must not be followed.
          found.push_back(walked);
        }
    return found;
  };
  struct Step {
    const char* name;
    // Runs at its turn, not when the table is built. The captures are references, so the step that
    // reorders E reads e after the step before has set it; the steps cannot be shuffled.
    std::function<void()> change;
  };
  // Each step leaves the tree as the next one finds it, and each changes some answer.
  const Step steps[] = {
      {"move B over C", [&] { b->Place({90, 5}, {40, 20}); }},
      {"resize B through its size and lay the window out", [&] {
         // B now reaches from (90, 5) to (150, 45) in the panel. The next step's panel of 110 x 30
         // leaves 20 x 25 of it.
         b->SetSize({60, 40});
         window->LayoutWindow();
       }},
      {"resize the panel, cutting its children", [&] { panel->Place({10, 10}, {110, 30}); }},
      {"grow the panel again", [&] { panel->Place({10, 10}, {200, 100}); }},
      {"hide B", [&] { b->SetVisible(false); }},
      {"show B", [&] { b->SetVisible(true); }},
      {"enable C", [&] { c->SetEnabled(true); }},
      {"disable the panel", [&] { panel->SetEnabled(false); }},
      {"enable the panel", [&] { panel->SetEnabled(true); }},
      {"C takes no input", [&] { c->SetFlag(flags::kAcceptsInput, false); }},
      {"B lets the mouse through", [&] { b->SetFlag(flags::kMouseTransparent, true); }},
      {"B takes the mouse again", [&] { b->SetFlag(flags::kMouseTransparent, false); }},
      {"A is no longer round", [&] { a->SetFlag(flags::kRound, false); }},
      // B's table holds D alone, which it keeps a copy of with D's bits.
      {"B's lone child D is round", [&] { d->SetFlag(flags::kRound, true); }},
      {"D takes no input", [&] { d->SetFlag(flags::kAcceptsInput, false); }},
      {"D takes input again", [&] { d->SetFlag(flags::kAcceptsInput, true); }},
      {"D moves inside B", [&] { d->Place({20, 12}, {12, 12}); }},
      {"add E over A", [&] { e = Add(panel, "E", {0, 0}, {30, 30}); }},
      {"E goes below A", [&] {
         // E and A share an area of 30 x 20, where their order among the children decides the
         // answer.
         e->SetOrderKey(-1);
         panel->SortChildren();
       }},
      {"D leaves B for the window", [&] {
         // D has to leave B before the step that deletes B, because the last step still uses it.
         // Its new place lies along the panel's lower edge and within the sampled rows.
         d->Reparent(window);
         d->Place({150, 110}, {30, 15});
       }},
      {"delete B", [&] { delete b; }},
      {"D no longer follows the window's enabling", [&] {
         // Either flag alone would keep D within reach of the mouse, so both have to go.
         d->SetFlag(flags::kInheritsEnabled, false);
         window->SetFlag(flags::kChildrenInherit, false);
       }},
  };
  std::vector<const YControl*> before = answers();
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.change();
    std::vector<const YControl*> after = answers();
    // A step that altered nothing would pass the comparison even if the walk had missed it, so
    // this line checks the table itself.
    EXPECT_TRUE(after != before) << "no answer changed";
    before = std::move(after);
  }
}

TEST_F(DispatchTest, ManyChildrenSideBySideAreFoundLikeAPlainWalk) {
  struct Layout {
    const char* name;
    std::int32_t count;
    // The place and size of child i.
    std::function<std::pair<YPoint, YSize>(std::int32_t)> place;
  };
  // In the grid child 9 is in column 1 and row 1, so it gets (43, 32) and 35 x 25, with gaps
  // around it. In the overlapping row child 2 covers x from 20 to 36 while child 3 starts at 30.
  // Each count is above 6, the highest index used below.
  const Layout layouts[] = {
      {"a row of columns", 40, [](std::int32_t i) { return std::pair{YPoint{i * 9, 0}, YSize{9, 200}}; }},
      {"a column of rows", 40, [](std::int32_t i) { return std::pair{YPoint{0, i * 7}, YSize{300, 7}}; }},
      {"a grid with gaps", 64,
       [](std::int32_t i) { return std::pair{YPoint{(i % 8) * 40 + 3, (i / 8) * 30 + 2}, YSize{35, 25}}; }},
      {"neighbours overlapping, the earlier one first", 30,
       [](std::int32_t i) { return std::pair{YPoint{i * 10, i % 3}, YSize{16, 150 - i}}; }},
      {"one child over all of them first", 30,
       [](std::int32_t i) {
         // Child 0 spans (40, 20)-(140, 80) and, being first, takes those points from the columns
         // it covers.
         return i == 0 ? std::pair{YPoint{40, 20}, YSize{100, 60}} : std::pair{YPoint{i * 10, 0}, YSize{10, 200}};
       }},
      {"empty and outside children among them", 30,
       [](std::int32_t i) {
         if (i % 5 == 0) return std::pair{YPoint{i * 10, 0}, YSize{0, 0}};
         // Outside the 400 x 300 window: children 7, 14, 21 and 28 end up there.
         if (i % 7 == 0) return std::pair{YPoint{500, 500}, YSize{20, 20}};
         return std::pair{YPoint{i * 10, 0}, YSize{10, 200}};
       }},
      {"all over one another", 20, [](std::int32_t i) { return std::pair{YPoint{i, i}, YSize{200, 150}}; }},
  };
  for (const Layout& layout : layouts) {
    SCOPED_TRACE(layout.name);
    LogControl* root = MakeWindow({400, 300});
    std::vector<LogControl*> children;
    for (std::int32_t i = 0; i < layout.count; ++i) {
      const auto [at, size] = layout.place(i);
      children.push_back(Add(root, "K" + std::to_string(i), at, size));
    }
    root->LayoutWindow();
    // Sets the rectangles of the table again after the layout, so they hold whatever LayoutWindow
    // made of them.
    for (std::int32_t i = 0; i < layout.count; ++i) {
      const auto [at, size] = layout.place(i);
      children[std::size_t(i)]->Place(at, size);
    }
    // Round, disabled and hidden children are passed over one by one inside their band.
    children[3]->SetFlag(flags::kRound, true);
    children[4]->SetEnabled(false);
    children[6]->SetVisible(false);
    // Starts at -2 and runs past 400 and 300 to take in points outside the window. ASSERT_EQ
    // leaves the lambda at its first mismatch, but the test itself goes on after the call.
    auto compare = [&] {
      for (std::int32_t y = -2; y < 310; y += 3)
        for (std::int32_t x = -2; x < 410; x += 3)
          for (const bool forMouse : {true, false}) {
            const YPoint point{x, y};
            ASSERT_EQ(root->GetDeepestControlAt(point, forMouse), PlainDeepestAt(*root, point, forMouse))
                << x << "," << y << " mouse " << forMouse;
          }
    };
    compare();
    // Breaks the regular arrangement after the walk has already been used, so the second
    // comparison shows whether it follows the move.
    children[2]->Place({120, 40}, {70, 70});
    compare();
    windows.clear();
  }
}
