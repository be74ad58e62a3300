/*
 * Drives the window system's message handling over a headless back end and checks what the control
 * behind a window gets to hear. Input enters either through the back end's queue and the message
 * loop, or straight through DispatchMessage when a test needs the return value or its own message
 * kind. It comes out as recorded events and calls on a fake client, and as back-end log lines for
 * keys passed on to another window. The tests share process-wide settings, which are reset around
 * each of them, and those about time put a virtual clock in place before the first timed step.
 * Pointer positions are given in desktop coordinates and expected back relative to the window.
 */
#include <tuple>

#include "InputTestSupport.h"
#include "foundation/system/YGlobalOptions.h"
#include "gui/windows/GPUSettings.h"
#include "gui/windows/YWindowProc.h"
#include "gui/windows/YWindows.h"
#include "storage/files/YFile.h"

namespace {

using Message = YWindowSystem::Message;
using platform::NativeEvent;

// Gives each test one window whose inclusive rectangle {100, 50, 499, 349} is 400 x 300. A desktop
// pointer at (150, 80) is therefore expected in events as (50, 30), and the numbers in the tests
// below depend on this origin.
class WindowInputTest : public ::testing::Test {
 protected:
  // The settings are global, so they are reset here as well as in TearDown. The client starts
  // active, because an inactive one would get its input only after the activation rule had its
  // say.
  void SetUp() override {
    ResetGPUSettings();
    client.system = windows.system.get();
    client.flags.active = true;
    ASSERT_NE(System().CreateNativeWindow(client, {100, 50, 499, 349}, false, false), nullptr);
    window = System().GetWindowRecord(client)->window.id;
  }
  void TearDown() override { ResetGPUSettings(); }
  YWindowSystem& System() { return *windows.system; }
  platform::HeadlessWindowBackend& Backend() { return *windows.backend; }

  // Fields without a parameter here, such as wheelDelta, keyCode, time and rect, keep their
  // defaults; tests set them on the returned event.
  NativeEvent Native(NativeEvent::Kind kind, std::int32_t x = 0, std::int32_t y = 0, std::int32_t button = 0,
                     std::uint8_t modifiers = 0) {
    NativeEvent event;
    event.kind = kind;
    event.window = window;
    event.x = x;
    event.y = y;
    event.button = button;
    event.modifiers = modifiers;
    return event;
  }
  // Through the back end's queue and the loop, as the desktop delivers it.
  void Deliver(const NativeEvent& event) {
    Backend().PostEvent(event);
    System().ProcessPendingMessages();
  }
  // Skips the queue, so the handler's result can be checked. The message kind is given apart from
  // the event's own kind, and the two may differ: the activation test passes kNone as the event's
  // kind.
  std::int64_t Dispatch(Message::Kind kind, const NativeEvent& data) {
    Message message{kind, window, nullptr, data};
    return System().DispatchMessage(message);
  }

  // Members are destroyed in reverse order, so the window system goes before the client its
  // records refer to. Swapping these two declarations would turn that round.
  InputClient client;
  HeadlessWindows windows;
  platform::NativeWindowId window = 0;
};

TEST_F(WindowInputTest, MouseMessagesBecomeEventsWithTheirPositionAndModifiers) {
  struct Case {
    NativeEvent::Kind kind;
    std::int32_t button;
    std::int32_t x, y;
    std::uint8_t modifiers;
    std::int32_t type;
  };
  const Case cases[] = {
      {NativeEvent::kButtonDown, 0, 10, 20, 0x01, YInputEvent::kLeftDown},
      {NativeEvent::kButtonDown, 1, 11, 21, 0x04 | 0x10, YInputEvent::kRightDown},
      {NativeEvent::kButtonDown, 2, 12, 22, 0x02 | 0x40, YInputEvent::kMiddleDown},
      {NativeEvent::kButtonUp, 0, 13, 23, 0, YInputEvent::kLeftUp},
      {NativeEvent::kButtonUp, 1, 14, 24, 0x20, YInputEvent::kRightUp},
      {NativeEvent::kButtonUp, 2, 15, 25, 0, YInputEvent::kMiddleUp},
      {NativeEvent::kDoubleClick, 0, 16, 26, 0x01, YInputEvent::kLeftDoubleClick},
      {NativeEvent::kDoubleClick, 1, 17, 27, 0x04, YInputEvent::kRightDoubleClick},
      {NativeEvent::kDoubleClick, 2, 18, 28, 0x02, YInputEvent::kMiddleDoubleClick},
      {NativeEvent::kMotion, 0, 19, 29, 0x51, YInputEvent::kMouseMove},
      // A drag beyond the window's left and top edges.
      {NativeEvent::kMotion, 0, -7, -32768, 0x01, YInputEvent::kMouseMove},
  };
  // A double click that is not taken is followed by a press event, which would make two events
  // where the loop asks for one. Forget() clears what was recorded but keeps this list, so setting
  // it once is enough.
  client.handled = {YInputEvent::kLeftDoubleClick, YInputEvent::kRightDoubleClick, YInputEvent::kMiddleDoubleClick};
  for (const Case& c : cases) {
    client.Forget();
    Deliver(Native(c.kind, c.x, c.y, c.button, c.modifiers));
    ASSERT_EQ(client.events.size(), 1u) << c.type;
    const YInputEvent& event = client.events[0];
    EXPECT_EQ(event.type, c.type);
    EXPECT_EQ(event.target, client.GetControl());
    EXPECT_EQ(event.x, c.x);
    EXPECT_EQ(event.y, c.y);
    EXPECT_EQ(event.modifiers, c.modifiers) << c.type;
    EXPECT_EQ(event.wheelDelta, 0);
    EXPECT_EQ(event.key, 0);
    EXPECT_EQ(event.touchSlot, 0);
  }
}

TEST_F(WindowInputTest, WheelTurnsAtThePointerWithItsOwnModifiers) {
  Backend().SetPointerPosition({150, 80});
  // The keyboard now holds Shift; the turn came with Ctrl.
  Backend().SetModifiers(0x40);
  for (std::int32_t delta : {120, -240}) {
    client.Forget();
    // The coordinates 999, 999 must not show up in the event. A wheel turn is placed by the
    // pointer instead: 150 - 100 = 50 and 80 - 50 = 30.
    NativeEvent wheel = Native(NativeEvent::kWheel, 999, 999, 0, 0x10);
    wheel.wheelDelta = delta;
    Deliver(wheel);
    ASSERT_EQ(client.events.size(), 1u);
    EXPECT_EQ(client.events[0].type, YInputEvent::kWheel);
    EXPECT_EQ(client.events[0].wheelDelta, delta);
    EXPECT_EQ(client.events[0].x, 50);
    EXPECT_EQ(client.events[0].y, 30);
    EXPECT_EQ(client.events[0].modifiers, 0x10);
  }
}

// The two events take their data from different places. The press that follows is placed by the
// pointer, 103 - 100 = 3 and 54 - 50 = 4, not by the message's 5, 6, while its modifiers are the
// message's 0x11 and not the keyboard's 0x41.
TEST_F(WindowInputTest, UnhandledDoubleClickArrivesAsASecondPressAtThePointerWithItsOwnModifiers) {
  Backend().SetPointerPosition({103, 54});
  Backend().SetModifiers(0x41);
  Deliver(Native(NativeEvent::kDoubleClick, 5, 6, 0, 0x11));
  EXPECT_EQ(client.Types(), (std::vector<std::int32_t>{YInputEvent::kLeftDoubleClick, YInputEvent::kLeftDown}));
  EXPECT_EQ(client.events[1].x, 3);
  EXPECT_EQ(client.events[1].y, 4);
  EXPECT_EQ(client.events[1].modifiers, 0x11);

  client.Forget();
  // Once the control takes the double click, the result is 1 and no press follows.
  client.handled = {YInputEvent::kRightDoubleClick};
  EXPECT_EQ(Dispatch(Message::kRightDoubleClick, Native(NativeEvent::kDoubleClick, 5, 6, 1)), 1);
  EXPECT_EQ(client.Types(), (std::vector<std::int32_t>{YInputEvent::kRightDoubleClick}));
}

TEST_F(WindowInputTest, ActivationRuleOfAnInactiveWindow) {
  // kHoverOnly means the control gets a hover call but no event. The other two both deliver the
  // event and differ in whether an activate call comes first.
  enum Outcome { kDelivered, kHoverOnly, kActivatedAndDelivered };
  struct Case {
    bool active, child, keyboardInput, withoutActivation, hoverActivates, activateOnClick;
    Message::Kind kind;
    Outcome outcome;
  };
  // Rows read in the order of the fields above. An inactive top-level window that gets a plain
  // move is only hovered; the same row with hoverActivates set is activated and gets the move. The
  // last row shows that hoverActivates still works when activateOnClick is off.
  const Case cases[] = {
      {true, false, true, false, false, true, Message::kMouseMove, kDelivered},
      {true, false, true, false, false, true, Message::kLeftDown, kDelivered},
      {false, false, true, false, false, true, Message::kMouseMove, kHoverOnly},
      {false, false, true, false, false, true, Message::kLeftUp, kHoverOnly},
      {false, false, true, false, false, true, Message::kMouseWheel, kHoverOnly},
      {false, false, true, false, false, true, Message::kLeftDown, kActivatedAndDelivered},
      {false, false, true, false, false, true, Message::kRightDoubleClick, kActivatedAndDelivered},
      {false, false, true, false, true, true, Message::kMouseMove, kActivatedAndDelivered},
      {false, false, true, true, false, true, Message::kMouseMove, kDelivered},
      // An embedded editor without keyboard input never asks for the activation.
      {false, true, false, false, false, true, Message::kMouseMove, kDelivered},
      {false, true, false, false, false, true, Message::kLeftDown, kDelivered},
      {false, true, true, false, false, true, Message::kMouseMove, kHoverOnly},
      {false, true, true, false, false, true, Message::kLeftDown, kActivatedAndDelivered},
      // A window not activated by clicks takes the press as it is and stays inactive.
      {false, false, true, false, false, false, Message::kLeftDown, kDelivered},
      {false, false, true, false, false, false, Message::kRightDoubleClick, kDelivered},
      {false, false, true, false, false, false, Message::kMouseMove, kHoverOnly},
      {false, false, true, false, true, false, Message::kMouseMove, kActivatedAndDelivered},
  };
  for (const Case& c : cases) {
    client.Forget();
    client.flags.active = c.active;
    client.inputWithoutActivation = c.withoutActivation;
    client.flags.hoverActivates = c.hoverActivates;
    client.flags.activateOnClick = c.activateOnClick;
    GetGPUSettings().enablePluginKeyboardInput = c.keyboardInput;
    // The record's flag is written directly, so one window can stand for both a top-level window
    // and an embedded one without being created again.
    System().GetWindowRecord(client)->child = c.child;
    client.handled = {YInputEvent::kRightDoubleClick};
    // The event's kind is kNone in each case, so the outcome rests on the message kind and the
    // flags.
    Dispatch(c.kind, Native(NativeEvent::kNone, 5, 5));
    // Only the first call is looked at: an activation has to come before anything else the control
    // is told.
    bool activated = !client.calls.empty() && client.calls[0] == "activate";
    bool hover = !client.calls.empty() && client.calls[0] == "hover";
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    EXPECT_EQ(activated, c.outcome == kActivatedAndDelivered);
    EXPECT_EQ(hover, c.outcome == kHoverOnly);
    EXPECT_EQ(client.events.empty(), c.outcome == kHoverOnly);
  }
}

TEST_F(WindowInputTest, DisabledMouseAndWindowsOutsideTheModalChainOnlyUpdateHover) {
  // The first argument switches the mouse and the second the keyboard; the key test further down
  // uses them the other way round.
  System().SetInputEnabled(false, true);
  EXPECT_EQ(Dispatch(Message::kLeftDown, Native(NativeEvent::kButtonDown)), 0);
  EXPECT_EQ(Dispatch(Message::kMouseLeave, Native(NativeEvent::kMouseLeave)), 0);
  System().SetInputEnabled(true, true);
  client.inModalChain = false;
  EXPECT_EQ(Dispatch(Message::kMouseMove, Native(NativeEvent::kMotion)), 0);
  EXPECT_TRUE(client.events.empty());
  // Three messages leave two hover calls and no leave call, although an enabled window does report
  // the leave, as WindowMessagesReachTheirHandlers shows.
  EXPECT_EQ(client.calls, (std::vector<std::string>{"hover", "hover"}));
}

TEST_F(WindowInputTest, InputIsHeldFor100MillisecondsAfterAWindowWasHidden) {
  VirtualClock clock(500000);
  InputClient popup;
  ASSERT_NE(System().CreateNativeWindow(popup, {0, 0, 9, 9}, false, false), nullptr);
  // Hiding starts the hold at 500000. No show call comes before it, so the hide request alone is
  // enough.
  System().HideNativeWindow(popup);
  clock.Advance(50);
  // A swallowed press still returns 1, as if it had been taken, so only the empty event list tells
  // it from a handled one.
  EXPECT_EQ(Dispatch(Message::kLeftDown, Native(NativeEvent::kButtonDown, 1, 1)), 1);
  EXPECT_TRUE(client.events.empty());
  // Moves are not held back, so the control can go on following the pointer during the hold.
  Dispatch(Message::kMouseMove, Native(NativeEvent::kMotion, 2, 2));
  EXPECT_EQ(client.Types(), (std::vector<std::int32_t>{YInputEvent::kMouseMove}));
  // This makes exactly 100 ms since the hide, and the press counts again: the hold covers 0 to 99
  // ms.
  clock.Advance(50);
  client.handled = {YInputEvent::kLeftDown};
  EXPECT_EQ(Dispatch(Message::kLeftDown, Native(NativeEvent::kButtonDown, 3, 3)), 1);
  EXPECT_EQ(client.Types(), (std::vector<std::int32_t>{YInputEvent::kMouseMove, YInputEvent::kLeftDown}));
  // The hold is over for good, also when the clock wraps back into its old span.
  clock.Set(500060);
  EXPECT_FALSE(System().IsInputHeld());
  // The pop-up is a local and goes before the fixture's window system, so its native window has to
  // be destroyed while the client still exists.
  System().DestroyNativeWindow(popup);
}

// Input the desktop stamped is held by its own time from the click that hid the pop-up, not by
// when a busy thread reads it: the rest of that click is swallowed however late, a click made
// 150 ms later counts however soon.
TEST_F(WindowInputTest, StampedInputIsHeldByTheDesktopsTimeOfTheClickThatHidAPopUp) {
  VirtualClock clock(500000);
  InputClient popup;
  ASSERT_NE(System().CreateNativeWindow(popup, {0, 0, 9, 9}, false, false), nullptr);
  // Stamps near 7000 and the thread's clock near 500000 have nothing in common. Only differences
  // between two stamps, or between two clock readings, mean anything.
  const auto stamped = [&](NativeEvent::Kind kind, std::uint32_t time) {
    NativeEvent event = Native(kind, 4, 4);
    event.time = time;
    return event;
  };
  struct Input {
    Message::Kind kind;
    NativeEvent::Kind native;
    std::uint32_t time;
    std::uint32_t readAfter;  // milliseconds after the hide
    bool taken;
  };
  // All stamps are measured from the closing click at 7000. The release at 7000 is swallowed
  // though read 400 ms later. The press at 7060 is 60 ms after the click and is swallowed; the one
  // at 7150 is 150 ms after it and is taken, though read only 30 ms after the hide.
  const std::vector<Input> runs[] = {
      // The thread reads the closing click's release late.
      {{Message::kLeftUp, NativeEvent::kButtonUp, 7000, 400, false}},
      // The thread was busy: two presses read at once, one with the closing click, one after it.
      {{Message::kLeftDown, NativeEvent::kButtonDown, 7060, 20, false},
       {Message::kLeftDown, NativeEvent::kButtonDown, 7150, 30, true}},
  };
  client.handled = {YInputEvent::kLeftDown, YInputEvent::kLeftUp};
  for (const std::vector<Input>& run : runs) {
    SCOPED_TRACE(&run - runs);
    // Read again for each run, because the runs before it have moved the clock on.
    const std::uint32_t start = platform::MillisecondTicks();
    // The hide has to happen inside the handler: that is how the window system can tie it to the
    // stamp of the input being handled.
    client.onDispatch = [&](const YInputEvent& event) {
      if (event.type == YInputEvent::kLeftDown) System().HideNativeWindow(popup);
    };
    EXPECT_EQ(Dispatch(Message::kLeftDown, stamped(NativeEvent::kButtonDown, 7000)), 1);
    // Without this, a later press that is taken would hide the pop-up again and begin a new hold.
    client.onDispatch = nullptr;
    for (const Input& input : run) {
      SCOPED_TRACE(input.time);
      clock.Set(start + input.readAfter);
      client.Forget();
      Dispatch(input.kind, stamped(input.native, input.time));
      EXPECT_EQ(!client.events.empty(), input.taken);
    }
    clock.Advance(1000);
  }
  // With an argument the question is about the desktop's time: 7160 is 160 ms after the click that
  // began the hold.
  EXPECT_FALSE(System().IsInputHeld(7160));
  System().DestroyNativeWindow(popup);
}

// A dialog that Return or Escape closes leaves no click to swallow: the next press counts at
// once. A hold begun before the key stays.
TEST_F(WindowInputTest, AWindowAKeyHidesHoldsNoInputButAnEarlierHoldStays) {
  VirtualClock clock(500000);
  InputClient popup;
  ASSERT_NE(System().CreateNativeWindow(popup, {0, 0, 9, 9}, false, false), nullptr);
  NativeEvent key = Native(NativeEvent::kKeyDown);
  key.keyCode = 13;
  client.handled = {YInputEvent::kKeyDown, YInputEvent::kLeftDown};
  for (const bool heldBefore : {false, true}) {
    SCOPED_TRACE(heldBefore);
    client.Forget();
    // The second round begins a hold by hand just before the key. The key itself still gets
    // through, since keys are not held back, and hiding the pop-up from it must not end that hold.
    if (heldBefore) System().HoldInput();
    client.onDispatch = [&](const YInputEvent& event) {
      if (event.type == YInputEvent::kKeyDown) System().HideNativeWindow(popup);
    };
    EXPECT_EQ(Dispatch(Message::kKeyDown, key), 1);
    client.onDispatch = nullptr;
    clock.Advance(10);
    // The result is 1 in both rounds, first because the press is handled and then because it is
    // swallowed. The event list below tells the two apart.
    EXPECT_EQ(Dispatch(Message::kLeftDown, Native(NativeEvent::kButtonDown, 1, 1)), 1);
    EXPECT_EQ(client.Types(), heldBefore ? std::vector<std::int32_t>{YInputEvent::kKeyDown}
                                         : (std::vector<std::int32_t>{YInputEvent::kKeyDown, YInputEvent::kLeftDown}));
    // The clock is now 210 ms past the start of the round, so no hold is carried into the next
    // one.
    clock.Advance(200);
    EXPECT_FALSE(System().IsInputHeld());
  }
  System().DestroyNativeWindow(popup);
}

TEST_F(WindowInputTest, KeysAndCharactersCarryThePointerAndTheirOwnModifiers) {
  // Key messages are built with position 0, 0, so the expected 10, 10 can only come from the
  // pointer: 110 - 100 and 60 - 50.
  Backend().SetPointerPosition({110, 60});
  Backend().SetModifiers(0x20);
  NativeEvent key = Native(NativeEvent::kKeyDown, 0, 0, 0, 0x40);
  key.keyCode = 37;
  client.handled = {YInputEvent::kKeyDown, YInputEvent::kKeyUp, YInputEvent::kCharacter};
  Deliver(key);
  key.kind = NativeEvent::kKeyUp;
  Deliver(key);
  NativeEvent character = Native(NativeEvent::kCharacter, 0, 0, 0, 0x40);
  character.character = 0xE9;
  Deliver(character);
  ASSERT_EQ(client.events.size(), 3u);
  EXPECT_EQ(client.Types(),
            (std::vector<std::int32_t>{YInputEvent::kKeyDown, YInputEvent::kKeyUp, YInputEvent::kCharacter}));
  for (const YInputEvent& event : client.events) {
    EXPECT_EQ(event.x, 10);
    EXPECT_EQ(event.y, 10);
    EXPECT_EQ(event.modifiers, 0x40);
  }
  EXPECT_EQ(client.events[0].key, 37);
  EXPECT_EQ(client.events[0].character, 0);
  // A character event carries its code in both fields, while a key event leaves character at 0.
  EXPECT_EQ(client.events[2].character, 0xE9);
  EXPECT_EQ(client.events[2].key, 0xE9);
  client.Forget();
  System().SetInputEnabled(true, false);
  // With the keyboard switched off the result is 0, unlike a press swallowed by a hold, which
  // returns 1.
  EXPECT_EQ(Dispatch(Message::kKeyDown, key), 0);
  EXPECT_TRUE(client.events.empty());
}

// The keys held on an input are the input's own for whatever its handlers ask and for what they
// post, however the keyboard changed before the message was handled or the posts ran; outside
// input the window system asks the desktop.
TEST_F(WindowInputTest, HandlersAndTheirPostsReadTheModifiersOfTheirOwnInput) {
  // The probe reads the modifiers inside the handler and posts a second read, which runs when the
  // global queue is executed.
  HeldKeysProbe probe(System());
  client.onDispatch = [&](const YInputEvent&) { probe.ReadAndPost(); };
  struct Case {
    NativeEvent::Kind kind;
    std::int32_t button;
    std::uint8_t modifiers;
  };
  // None of these values contains 0x08 or 0x04, the keys the keyboard is given before the message
  // and before the posts. A read from the wrong source therefore shows up as a mismatch.
  const Case cases[] = {
      {NativeEvent::kButtonDown, 0, 0x11}, {NativeEvent::kButtonUp, 0, 0x10},   {NativeEvent::kButtonUp, 1, 0x20},
      {NativeEvent::kDoubleClick, 0, 0x31}, {NativeEvent::kMotion, 0, 0x40},    {NativeEvent::kWheel, 0, 0x30},
      {NativeEvent::kKeyDown, 0, 0x10},     {NativeEvent::kKeyUp, 0, 0x00},     {NativeEvent::kCharacter, 0, 0x60},
  };
  client.handled = {YInputEvent::kKeyDown, YInputEvent::kKeyUp, YInputEvent::kCharacter, YInputEvent::kLeftDoubleClick};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    client.Forget();
    probe.Forget();
    // The keyboard held other keys when the message came in, and others again when its posts run.
    Backend().SetModifiers(0x08);
    NativeEvent event = Native(c.kind, 20, 20, c.button, c.modifiers);
    event.keyCode = 65;
    event.wheelDelta = 120;
    Deliver(event);
    ASSERT_EQ(client.events.size(), 1u);
    EXPECT_EQ(client.events[0].modifiers, c.modifiers);
    EXPECT_EQ(probe.read, (std::vector<std::uint8_t>{c.modifiers}));
    Backend().SetModifiers(0x04);
    GlobalEventQueue().ExecuteAll();
    EXPECT_EQ(probe.readWhenPosted, (std::vector<std::uint8_t>{c.modifiers}));
    // After the posts have run, the input's modifiers no longer apply and the desktop's are read
    // again.
    EXPECT_EQ(System().GetKeyModifiers(), 0x04);
  }
  // A post made outside input reads the desktop's keys when it runs.
  probe.Forget();
  probe.Post();
  Backend().SetModifiers(0x50);
  GlobalEventQueue().ExecuteAll();
  EXPECT_EQ(probe.readWhenPosted, (std::vector<std::uint8_t>{0x50}));
  // The lambda refers to the local probe, which is gone before the fixture's client is.
  client.onDispatch = nullptr;
}

TEST_F(WindowInputTest, UnhandledKeysGoToTheTallestVisibleTopLevelWindowOfOurProcess) {
  using platform::NativeTopLevelWindow;
  struct Case {
    const char* name;
    std::vector<NativeTopLevelWindow> list;
    platform::NativeWindowId expected;
  };
  // The flags stay at their defaults, which must let a window qualify; the first row relies on
  // that.
  auto entry = [](platform::NativeWindowId id, std::int32_t height) {
    NativeTopLevelWindow window;
    window.id = id;
    window.rect = {0, 0, 100, height};
    return window;
  };
  // Clears one flag, chosen by a pointer to member, so that each row entry fails for a single
  // reason.
  auto with = [](NativeTopLevelWindow window, bool NativeTopLevelWindow::*field) {
    window.*field = false;
    return window;
  };
  // In the skipping row each unfit window is 900 high against 200 for 501, so missing any one
  // check would pick the wrong window. The id 999 stands for the editor's own window and is
  // replaced below, since the real id is known only after creation.
  const Case cases[] = {
      {"tallest", {entry(501, 300), entry(502, 700), entry(503, 500)}, 502},
      {"first of equal heights", {entry(501, 700), entry(502, 700)}, 501},
      {"other process, invisible, child, unreadable skipped",
       {entry(501, 200), with(entry(502, 900), &NativeTopLevelWindow::ownProcess),
        with(entry(503, 900), &NativeTopLevelWindow::visible),
        with(entry(504, 900), &NativeTopLevelWindow::parentIsDesktop),
        with(entry(505, 900), &NativeTopLevelWindow::rectReadable)},
       501},
      {"the editor's own window", {entry(999, 900)}, 0},
      {"none", {}, 0},
  };
  NativeEvent key = Native(NativeEvent::kKeyDown);
  key.keyCode = 32;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new window system for each case, because the target window is looked up once and then
    // kept.
    HeadlessWindows fresh;
    InputClient editor;
    ASSERT_NE(fresh.system->CreateNativeWindow(editor, {0, 0, 99, 99}, false, false), nullptr);
    platform::NativeWindowId own = fresh.system->GetWindowRecord(editor)->window.id;
    std::vector<NativeTopLevelWindow> list = c.list;
    for (NativeTopLevelWindow& window : list)
      if (window.id == 999) window.id = own;
    fresh.backend->SetTopLevelWindows(list);
    Message message{Message::kKeyDown, own, nullptr, key};
    // The result is 0 whether or not the key was passed on, so forwarding can be seen only in the
    // back end's log.
    EXPECT_EQ(fresh.system->DispatchMessage(message), 0);
    std::vector<std::string> forwarded = fresh.backend->LogEntries("forward");
    if (c.expected == 0)
      EXPECT_TRUE(forwarded.empty());
    else
      EXPECT_EQ(forwarded, (std::vector<std::string>{"forward " + std::to_string(c.expected) + " down 32"}));
    fresh.system->DestroyNativeWindow(editor);
  }
}

TEST_F(WindowInputTest, KeyForwardingIsOffForHandledKeysTheSettingAndTheHostQuirk) {
  platform::NativeTopLevelWindow host;
  host.id = 777;
  host.rect = {0, 0, 800, 600};
  Backend().SetTopLevelWindows({host});
  NativeEvent key = Native(NativeEvent::kKeyDown);
  key.keyCode = 65;
  // Only the key release is taken. The presses below go unhandled, so what stops them is the
  // setting or the quirk and not the control.
  client.handled = {YInputEvent::kKeyUp};
  Dispatch(Message::kKeyUp, key);
  GetGPUSettings().forwardPluginKeyboardInput = false;
  Dispatch(Message::kKeyDown, key);
  GetGPUSettings().forwardPluginKeyboardInput = true;
  GetGlobalOptions().hostQuirk = true;
  Dispatch(Message::kKeyDown, key);
  // This option is global and outlives the test, so it is put back before the checks.
  GetGlobalOptions().hostQuirk = false;
  EXPECT_TRUE(Backend().LogEntries("forward").empty());
  Dispatch(Message::kKeyDown, key);
  NativeEvent character = Native(NativeEvent::kCharacter);
  character.character = 'a';
  Dispatch(Message::kChar, character);
  // The character is logged by its code, 97 for 'a'.
  EXPECT_EQ(Backend().LogEntries("forward"), (std::vector<std::string>{"forward 777 down 65", "forward 777 char 97"}));
  // Looked for once.
  EXPECT_EQ(Backend().LogEntries("list top-level windows").size(), 1u);
}

TEST_F(WindowInputTest, FocusGainActivatesAndFocusLossNamesOurOtherWindow) {
  VirtualClock clock(100000);
  YWindowsModule module;
  InputClient other;
  ASSERT_NE(System().CreateNativeWindow(other, {0, 0, 9, 9}, false, false), nullptr);
  NativeEvent focus = Native(NativeEvent::kFocusIn);
  Deliver(focus);
  // The activate call comes even though the client's active flag was already set in SetUp.
  EXPECT_EQ(client.calls, (std::vector<std::string>{"activate"}));
  ASSERT_EQ(client.events.size(), 1u);
  EXPECT_EQ(client.events[0].type, YInputEvent::kActivation);
  EXPECT_EQ(client.events[0].activated, 1);

  // A window of ours that is no top-level window counts as none.
  NativeEvent loss = Native(NativeEvent::kFocusOut);
  loss.otherWindow = System().GetWindowRecord(other)->window.id;
  client.Forget();
  Deliver(loss);
  ASSERT_EQ(client.events.size(), 1u);
  EXPECT_EQ(client.events[0].activated, 0);
  EXPECT_EQ(client.events[0].otherWindow, nullptr);
  YWindows::Get()->AddTopLevelWindow(&other);
  client.Forget();
  Deliver(loss);
  ASSERT_EQ(client.events.size(), 1u);
  EXPECT_EQ(client.events[0].otherWindow, other.GetControl());

  // A dialog with the grace flag ignores a loss within 100 ms of its modal loop's start.
  client.flags.dialog = true;
  client.flags.focusGrace = true;
  // Posted before the loop is entered, because RunModalLoop runs on this thread and nothing here
  // could post while it is running.
  System().PostMessage({Message::kUser, 0, &client});
  System().RunModalLoop(client);
  client.Forget();
  // The grace time counts from the start of the loop, even though the loop has already returned. A
  // loss at 99 ms is ignored and one at 100 ms is reported.
  clock.Advance(99);
  Deliver(loss);
  EXPECT_TRUE(client.events.empty());
  clock.Advance(1);
  Deliver(loss);
  EXPECT_EQ(client.events.size(), 1u);
  // The list was given a pointer to a local client, so the entry is removed before that client
  // goes.
  YWindows::Get()->RemoveTopLevelWindow(&other);
  System().DestroyNativeWindow(other);
}

TEST_F(WindowInputTest, SizingKeepsTheOuterRectangleWithinTheLimits) {
  struct Case {
    bool resizableX, resizableY;
    platform::NativeRect proposed, expected;
  };
  client.flags.minimum = {300, 200};
  client.flags.maximum = {800, 600};
  // Each limit comes out one larger in the outer rectangle, so the minimum of 300 x 200 gives 301
  // x 201. An axis that cannot be resized goes to its minimum whatever is proposed: width 1000
  // becomes 301. A free axis is clamped, 5000 to 801 and 100 to 201. Left and top stay as
  // proposed, also when negative.
  const Case cases[] = {
      {false, false, {10, 20, 1000, 50}, {10, 20, 301, 201}},
      {false, false, {10, 20, 301, 201}, {10, 20, 301, 201}},
      {true, false, {0, 0, 500, 900}, {0, 0, 500, 201}},
      {true, true, {0, 0, 5000, 100}, {0, 0, 801, 201}},
      {true, true, {-40, -30, 640, 480}, {-40, -30, 640, 480}},
  };
  for (const Case& c : cases) {
    client.flags.resizableX = c.resizableX;
    client.flags.resizableY = c.resizableY;
    Message message{Message::kSizing, window, nullptr};
    message.data.rect = c.proposed;
    // The handler answers by changing the rectangle in the message itself, so it gets a copy and
    // the result is read from there; the return value is 0 either way.
    Message handled = message;
    EXPECT_EQ(YWindowProc(System(), handled), 0);
    EXPECT_EQ(handled.data.rect, c.expected);
  }
}

TEST_F(WindowInputTest, DroppedFilesReachTheAcceptingControlNormalisedAndInOrder) {
  NativeEvent drop = Native(NativeEvent::kDrop);
  // The last path is UTF-8, where two bytes make up the accented letter. "/tmp/caf" takes indexes
  // 0 to 7, so the decoded letter has to be the single character at index 8.
  drop.paths = {"/tmp/b.wav", "relative/c d.wav", "/tmp/caf\xC3\xA9/a.wav"};
  Deliver(drop);
  ASSERT_EQ(client.dropped.size(), 3u);
  EXPECT_EQ(client.dropped[0], YString("/tmp/b.wav"));
  EXPECT_EQ(client.dropped[1], YFile::NormalizePath("relative/c d.wav"));
  EXPECT_EQ(client.dropped[2][8], u'\u00E9');
  client.acceptFiles = false;
  EXPECT_EQ(Dispatch(Message::kDropFiles, drop), 0);
}

TEST_F(WindowInputTest, WindowMessagesReachTheirHandlers) {
  NativeEvent configure = Native(NativeEvent::kConfigure);
  configure.rect = {30, -40, 640, 480};
  Deliver(configure);
  Deliver(Native(NativeEvent::kCaptureLost));
  Deliver(Native(NativeEvent::kMouseLeave));
  // One configure report turns into two calls, position first and then size. The rectangle holds
  // left, top, width and height, so 640 and 480 are passed on as they are.
  EXPECT_EQ(client.calls, (std::vector<std::string>{"position 30,-40", "resize 640,480", "capture lost", "leave"}));
  // Maximising fills the work area.
  Message maximize{Message::kSize, window, nullptr};
  // Dispatch() cannot set this field, so the message is built by hand.
  maximize.maximized = true;
  System().DispatchMessage(maximize);
  EXPECT_EQ(Backend().Find(window)->attributes.rect, Backend().GetWorkArea());
  EXPECT_TRUE(Backend().IsWindowVisible(window));
}

TEST_F(WindowInputTest, AReportOfThePlaceQueuedBeforeANewRequestIsNotApplied) {
  // A click resizes the window while the desktop's report of an older place already waits.
  client.onDispatch = [&](const YInputEvent& event) {
    if (event.type == YInputEvent::kLeftDown) System().SetWindowRect(client, {10, 20, 49, 57});
  };
  NativeEvent stale = Native(NativeEvent::kConfigure);
  stale.rect = {100, 50, 16, 16};
  // Both events are queued before the loop runs, so the report is already waiting when the handler
  // for the press asks for a new place.
  Backend().PostEvent(Native(NativeEvent::kButtonDown, 5, 5, 0, 0x01));
  Backend().PostEvent(stale);
  System().ProcessPendingMessages();
  EXPECT_EQ(client.Types(), (std::vector<std::int32_t>{YInputEvent::kLeftDown}));
  EXPECT_EQ(client.calls, std::vector<std::string>{});
  // The requested rectangle is inclusive and the native one holds a size: 49 - 10 + 1 = 40 and 57
  // - 20 + 1 = 38.
  EXPECT_EQ(Backend().Find(window)->attributes.rect, (platform::NativeRect{10, 20, 40, 38}));
  // A report that comes after the request is applied.
  stale.rect = {10, 20, 40, 38};
  Deliver(stale);
  EXPECT_EQ(client.calls, (std::vector<std::string>{"position 10,20", "resize 40,38"}));
}

TEST_F(WindowInputTest, CloseEndsADialogsModalLoopAndClosesOtherWindows) {
  Deliver(Native(NativeEvent::kClose));
  EXPECT_EQ(client.closeRequests, 1);
  client.flags.dialog = true;
  // The close has to be waiting before the modal loop starts, since the loop blocks this thread.
  // For a dialog it ends the loop and is not passed to the control, so the count stays at 1.
  Backend().PostEvent(Native(NativeEvent::kClose));
  EXPECT_EQ(System().RunModalLoop(client), 0);
  EXPECT_EQ(client.closeRequests, 1);
}

TEST_F(WindowInputTest, DeadWindowsAndWindowsBesideTheExclusiveOneGetDefaultProcessing) {
  Message stray{Message::kLeftDown, 424242, nullptr};
  EXPECT_EQ(System().DispatchMessage(stray), DefaultWindowProc(stray));
  InputClient exclusive;
  // The slot is shared by all window systems and here points at a local, so it is cleared again
  // before the checks.
  YWindowSystem::ExclusiveWindow() = &exclusive;
  // The control would take the press, so the 0 below can come only from default processing. The
  // same press returns 1 once the exclusive window is cleared.
  client.handled = {YInputEvent::kLeftDown};
  EXPECT_EQ(Dispatch(Message::kLeftDown, Native(NativeEvent::kButtonDown)), 0);
  Deliver(Native(NativeEvent::kClose));
  YWindowSystem::ExclusiveWindow() = nullptr;
  EXPECT_TRUE(client.events.empty());
  EXPECT_EQ(client.closeRequests, 0);
  EXPECT_EQ(Dispatch(Message::kLeftDown, Native(NativeEvent::kButtonDown)), 1);
  // After its window is gone a control hears nothing more.
  System().DestroyNativeWindow(client);
  // The fixture still holds the old window id, so the press below is addressed to a window that no
  // longer has a record.
  client.Forget();
  EXPECT_EQ(Dispatch(Message::kLeftDown, Native(NativeEvent::kButtonDown)), 0);
  EXPECT_TRUE(client.events.empty());
}

}  // namespace
