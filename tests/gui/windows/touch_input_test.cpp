/*
 * Feeds finger messages into the pointer handler and checks which mouse events come out for the
 * client. Touch builds a message with Finger and hands it straight to HandlePointerMessage;
 * InputClient keeps the events it is sent, and SentTypes lists their types in order. The virtual
 * clock decides whether two touches count as quick, so the tests advance it between presses. Touch
 * state lives in the window's record and carries over from one message to the next within a test.
 */
#include "InputTestSupport.h"
#include "gui/windows/TouchInput.h"

namespace {

using Message = YWindowSystem::Message;
using platform::kPointerFirstButton;
using platform::kPointerInContact;
using platform::NativeEvent;

// Both bits are needed for a touch; with kPointerFirstButton alone the finger counts as hovering.
constexpr std::uint32_t kFinger = kPointerInContact | kPointerFirstButton;

class TouchInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    client.system = windows.system.get();
    client.flags.active = true;
    ASSERT_NE(windows.system->CreateNativeWindow(client, {100, 200, 499, 499}, false, false), nullptr);
    window = windows.system->GetWindowRecord(client)->window.id;
  }
  // Messages carry screen coordinates, and the window starts at 100,200: a finger at 50,60 travels
  // as 150,260 and has to come out as 50,60 in the event.
  Message Finger(Message::Kind kind, std::int64_t id, std::int32_t x, std::int32_t y, std::uint32_t flags) {
    Message message{kind, window, nullptr};
    message.data.pointerId = id;
    message.data.pointerFlags = flags;
    message.data.x = x + 100;
    message.data.y = y + 200;
    return message;
  }
  // A finger message at a point of the window; the handler's result.
  std::int32_t Touch(Message::Kind kind, std::int64_t id, std::int32_t x, std::int32_t y,
                     std::uint32_t flags = kFinger) {
    return HandlePointerMessage(*windows.system, Finger(kind, id, x, y, flags), client);
  }
  std::vector<std::int32_t> SentTypes() const {
    std::vector<std::int32_t> types;
    for (const auto& sent : client.sent) types.push_back(sent.event.type);
    return types;
  }
  YTouchState& State() { return windows.system->GetWindowRecord(client)->touch; }

  VirtualClock clock{1000000};
  InputClient client;
  HeadlessWindows windows;
  platform::NativeWindowId window = 0;
};

TEST_F(TouchInputTest, TwoQuickTapsCloseTogetherAreADoubleClick) {
  // The procedure itself answers 0 whatever the handler gave.
  EXPECT_EQ(windows.system->DispatchMessage(Finger(Message::kPointerDown, 7, 50, 60, kFinger)), 0);
  Touch(Message::kPointerUp, 7, 50, 60);
  // A press 300 later and 6,8 away still counts as a double click. The client does not handle it
  // here, so an ordinary press follows it.
  clock.Advance(300);
  Touch(Message::kPointerDown, 8, 56, 68);
  EXPECT_EQ(SentTypes(), (std::vector<std::int32_t>{YInputEvent::kLeftDown, YInputEvent::kLeftUp,
                                                    YInputEvent::kLeftDoubleClick, YInputEvent::kLeftDown}));
  const YInputEvent& press = client.sent[0].event;
  EXPECT_EQ(client.sent[0].target, client.under);
  EXPECT_EQ(press.x, 50);
  EXPECT_EQ(press.y, 60);
  // Slots in events count from 1, while FindTouchSlot counts from 0.
  EXPECT_EQ(press.touchSlot, 1);
  EXPECT_TRUE(client.sent[0].redispatch);
  // The press warps the mouse pointer to the finger first.
  EXPECT_EQ(client.calls.front(), "set cursor 50,60");

  // Handled, the double click makes no press.
  client.Forget();
  client.handled = {YInputEvent::kLeftDoubleClick};
  Touch(Message::kPointerUp, 8, 56, 68);
  // A gap of 450 is too long, so finger 9 makes a plain press. Finger 10 comes 100 later and 1,1
  // away, which is a double click again, and the handler answers 1 for it.
  clock.Advance(450);
  Touch(Message::kPointerDown, 9, 56, 68);
  Touch(Message::kPointerUp, 9, 56, 68);
  clock.Advance(100);
  EXPECT_EQ(Touch(Message::kPointerDown, 10, 57, 69), 1);
  EXPECT_EQ(SentTypes(), (std::vector<std::int32_t>{YInputEvent::kLeftUp, YInputEvent::kLeftDown,
                                                    YInputEvent::kLeftUp, YInputEvent::kLeftDoubleClick}));
}

TEST_F(TouchInputTest, ATapLateOrFarIsAnOrdinaryPressAndTheScaleWidensTheDistance) {
  Touch(Message::kPointerDown, 1, 50, 50);
  Touch(Message::kPointerUp, 1, 50, 50);
  clock.Advance(450);
  Touch(Message::kPointerDown, 2, 50, 50);
  Touch(Message::kPointerUp, 2, 50, 50);
  clock.Advance(100);
  Touch(Message::kPointerDown, 3, 70, 50);
  Touch(Message::kPointerUp, 3, 70, 50);
  // Finger 3 was quick enough but 20 away from finger 2, too far at the initial scale. The same
  // distance counts as near at scale 2, so finger 4 makes a double click.
  client.scale = 2.0;
  clock.Advance(100);
  Touch(Message::kPointerDown, 4, 90, 50);
  EXPECT_EQ(SentTypes(),
            (std::vector<std::int32_t>{YInputEvent::kLeftDown, YInputEvent::kLeftUp, YInputEvent::kLeftDown,
                                       YInputEvent::kLeftUp, YInputEvent::kLeftDown, YInputEvent::kLeftUp,
                                       YInputEvent::kLeftDoubleClick, YInputEvent::kLeftDown}));
}

TEST_F(TouchInputTest, ASecondFingerSoonAndNearIsARightClick) {
  Touch(Message::kPointerDown, 1, 100, 100);
  clock.Advance(100);
  // This finger lands 80 away and 100 later than the first. The left press is ended before the
  // right one begins, so lifting finger 1 afterwards sends no second kLeftUp.
  EXPECT_EQ(Touch(Message::kPointerDown, 2, 180, 100), 1);
  Touch(Message::kPointerUpdate, 2, 190, 100);
  Touch(Message::kPointerUp, 2, 190, 100);
  Touch(Message::kPointerUp, 1, 100, 100);
  EXPECT_EQ(SentTypes(), (std::vector<std::int32_t>{YInputEvent::kLeftDown, YInputEvent::kLeftUp,
                                                    YInputEvent::kRightDown, YInputEvent::kRightUp}));
  // Both at the first finger's place, not offered to the window again; the second finger only
  // warps nothing.
  EXPECT_EQ(client.sent[1].event.x, 100);
  EXPECT_EQ(client.sent[2].event.x, 100);
  EXPECT_EQ(client.sent[2].event.touchSlot, 2);
  EXPECT_FALSE(client.sent[1].redispatch);
  EXPECT_FALSE(client.sent[2].redispatch);
  EXPECT_EQ(client.calls, (std::vector<std::string>{"set cursor 100,100"}));
}

TEST_F(TouchInputTest, MovesFollowTheFingerToItsControlAndHoveringDoesNothing) {
  EXPECT_EQ(Touch(Message::kPointerUpdate, 1, 5, 5, kPointerFirstButton), 0);
  EXPECT_EQ(Touch(Message::kPointerDown, 1, 5, 5, kPointerFirstButton), 0);
  EXPECT_TRUE(client.sent.empty());
  Touch(Message::kPointerDown, 1, 5, 5);
  // The control under the finger changes after the press, but move and lift still go to the
  // control that took the press, even at x -20, outside the window.
  client.under = ControlToken(2);
  Touch(Message::kPointerUpdate, 1, -20, 400);
  Touch(Message::kPointerUp, 1, -20, 400);
  ASSERT_EQ(SentTypes(), (std::vector<std::int32_t>{YInputEvent::kLeftDown, YInputEvent::kMouseMove,
                                                    YInputEvent::kLeftUp}));
  for (const auto& sent : client.sent) EXPECT_EQ(sent.target, ControlToken(1));
  EXPECT_EQ(client.sent[1].event.x, -20);
  EXPECT_EQ(client.sent[1].event.y, 400);
  // A finger whose press found no control sends nothing more.
  client.Forget();
  client.under = nullptr;
  EXPECT_EQ(Touch(Message::kPointerDown, 5, 5, 5), 0);
  Touch(Message::kPointerUpdate, 5, 6, 6);
  Touch(Message::kPointerUp, 5, 6, 6);
  EXPECT_TRUE(client.sent.empty());
}

TEST_F(TouchInputTest, InputHoldDropsTouchesAndWarpingIsOffOnlyWhileOneIsHandled) {
  InputClient popup;
  ASSERT_NE(windows.system->CreateNativeWindow(popup, {0, 0, 9, 9}, false, false), nullptr);
  // Hiding a window starts a short hold on input: a press 50 later is dropped, and one 100 later
  // gets through.
  windows.system->HideNativeWindow(popup);
  clock.Advance(50);
  Touch(Message::kPointerDown, 1, 5, 5);
  EXPECT_TRUE(client.sent.empty());
  clock.Advance(50);
  Touch(Message::kPointerDown, 1, 5, 5);
  Touch(Message::kPointerUpdate, 1, 6, 6);
  Touch(Message::kPointerUp, 1, 6, 6);
  // Controls cannot move the pointer from under a finger: warping answers false and moves nothing.
  EXPECT_EQ(client.warpsDuringSend, (std::vector<bool>{false, false, false}));
  EXPECT_TRUE(windows.backend->LogEntries("warp").empty());
  EXPECT_TRUE(windows.system->IsPointerWarpingAllowed());
  // Warping works again once no touch is being handled; 1,1 in the window is 101,201 on the
  // screen.
  EXPECT_TRUE(windows.system->WarpCursor(client, {1, 1}));
  EXPECT_EQ(windows.backend->LogEntries("warp"), (std::vector<std::string>{"warp 101,201"}));
  windows.system->DestroyNativeWindow(popup);
}

TEST_F(TouchInputTest, ASixteenthFingerStartsTheTableAnew) {
  // With true an unknown finger gets a slot, with false it is only looked up. Fingers 1 to 15 fill
  // slots 0 to 14.
  for (std::int64_t id = 1; id <= 15; ++id) {
    EXPECT_EQ(FindTouchSlot(State(), id, true), id - 1);
    EXPECT_EQ(FindTouchSlot(State(), id, false), id - 1);
  }
  EXPECT_EQ(FindTouchSlot(State(), 16, false), -1);
  // No slot is free, so the whole table is cleared and finger 16 takes slot 0; finger 3 is unknown
  // from then on.
  EXPECT_EQ(FindTouchSlot(State(), 16, true), 0);
  EXPECT_EQ(FindTouchSlot(State(), 3, false), -1);

  // Through the messages: fingers forgotten that way send nothing more.
  YTouchState fresh;
  State() = fresh;
  for (std::int64_t id = 1; id <= 15; ++id) {
    // Far enough apart in time that no press pairs with the one before as a double click or right
    // click.
    clock.Advance(1000);
    Touch(Message::kPointerDown, id, std::int32_t(id) * 20, 10);
  }
  client.Forget();
  clock.Advance(1000);
  Touch(Message::kPointerDown, 16, 10, 200);
  EXPECT_EQ(client.sent.back().event.touchSlot, 1);
  // None of these lifts finds its finger, so the press and lift of finger 16 are all that is left
  // in the list.
  for (std::int64_t id = 1; id <= 15; ++id) Touch(Message::kPointerUp, id, 0, 0);
  Touch(Message::kPointerUp, 16, 10, 200);
  EXPECT_EQ(SentTypes(), (std::vector<std::int32_t>{YInputEvent::kLeftDown, YInputEvent::kLeftUp}));
}

}  // namespace
