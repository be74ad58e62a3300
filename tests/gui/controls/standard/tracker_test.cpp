/*
 * Drives a YTracker with synthetic pointer, wheel and key input and checks the value it edits, the
 * steps it takes, the changes it raises and the cursor it shows. A test calls Build first, sends
 * input through At, Key or Wheel, and then reads the recording value, the change counter or the
 * backend's log. A plain drag reads its position off x, while a fine drag turns vertical movement
 * into steps of 0.00025. Drag state lives in the tracker between events, so the order of press,
 * move, key and release matters.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gui/controls/base/VirtualKeys.h"

#include "gui/controls/standard/YTracker.h"
#include "plugin/parameters/YTimeParameter.h"
#include "tests/gui/controls/standard/TrackerStyle.h"
#include "tests/gui/controls/standard/ValueControlSupport.h"

namespace tracker_test {

namespace {

using namespace virtual_keys;

constexpr std::uint8_t kCtrl = YInputEvent::kControl;
constexpr std::uint8_t kAlt = YInputEvent::kAlt;
constexpr std::uint8_t kShift = YInputEvent::kShift;

// A tracker at (20, 20) of a window at (100, 100) of the screen, 101 x 120, over the slider
// style; events go in window coordinates, the rows name control coordinates.
class TrackerTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    // Installed before Build runs, so that the tracker is created and laid out under this style.
    desktop->SetDefaultStyle(&trackerStyle);
  }
  void TearDown() override {
    // Tablet mode is set on the class and not on an object, so without this reset the TabletMode
    // row would leak into the next test.
    YControl::SetTabletMode(false);
    ControlTest::TearDown();
  }
  // Makes a new window and tracker and repoints the fixture at them, so a test may call it more
  // than once. Passing a maximum gives an interval tracker with a bottom and a top limit. The DPI
  // is set before the window exists.
  void Build(YValue* value, YValue* maximum = nullptr, double systemDpi = 96) {
    backend->SetSystemDpi(systemDpi);
    window = MakeWindow({300, 300});
    tracker = new YTracker(window, YString::Literal("T"), value, true, maximum, maximum != nullptr);
    // The width of 101 lets x = 0 to 100 stand for positions 0.0 to 1.0, so a press at x = 25
    // reads as 0.25.
    tracker->Place({20, 20}, {101, 120});
    window->LayoutWindow();
    // The counter is replaced with the tracker, so counts start from zero after each Build. It
    // sees what the tracker raises; a test's direct SetNormalized on the value adds nothing.
    changes = std::make_unique<ChangeCounter>(*tracker);
  }
  // Takes control coordinates and derives the other two systems: x = 25 is 145 on the screen and
  // 45 in the window. A move during a drag has to carry the held button in modifiers.
  std::int32_t At(std::int32_t type, std::int32_t x, std::int32_t y, std::uint8_t modifiers = 0,
                  std::int32_t touchSlot = 0) {
    // The pointer is placed before the event is sent, so a warp made while the event is handled is
    // not overwritten here.
    backend->SetPointerPosition({120 + x, 120 + y});
    YInputEvent event = MakeInput(type, 20 + x, 20 + y, modifiers);
    event.touchSlot = touchSlot;
    return Send(window, event);
  }
  std::int32_t Key(std::int32_t key, std::uint8_t modifiers = 0, std::int32_t type = YInputEvent::kKeyDown) {
    return SendKey(*tracker, key, modifiers, type);
  }
  std::int32_t Wheel(std::int32_t delta, std::uint8_t modifiers = 0) { return SendWheel(*tracker, delta, modifiers); }
  std::int32_t Warps() const {
    std::int32_t count = 0;
    // With a start of 0, rfind can match at the front of the entry alone, so this counts entries
    // that begin with "warp ".
    for (const std::string& entry : backend->GetLog()) count += entry.rfind("warp ", 0) == 0;
    return count;
  }

  TrackerStyle trackerStyle;
  LogControl* window = nullptr;
  YTracker* tracker = nullptr;
  std::unique_ptr<ChangeCounter> changes;
};

TEST_F(TrackerTest, PositionDragFollowsThePointerAndEscapeRestoresTheStart) {
  auto* value = new RecordingDoubleValue();
  Build(value);
  // Differs from the 0.25 of the press, so the later restore shows that the tracker saved the
  // value before the press moved it.
  value->SetNormalized(0.1);
  At(YInputEvent::kLeftDown, 25, 10);
  EXPECT_EQ(tracker->GetDragState(), YTracker::kPositionDrag);
  EXPECT_DOUBLE_EQ(value->GetNormalized(), 0.25);
  EXPECT_EQ(changes->count, 1);
  At(YInputEvent::kMouseMove, 50, 60, YInputEvent::kLeftButton);
  EXPECT_DOUBLE_EQ(value->GetNormalized(), 0.5);
  EXPECT_EQ(changes->count, 2);
  // Past the end the position stays at the end.
  At(YInputEvent::kMouseMove, 130, 60, YInputEvent::kLeftButton);
  EXPECT_DOUBLE_EQ(value->GetNormalized(), 1.0);
  EXPECT_EQ(Key(kEscape), 1);
  EXPECT_DOUBLE_EQ(value->GetNormalized(), 0.1);
  // Press, two moves and the restore make four: putting the old value back is reported as a change
  // too.
  EXPECT_EQ(changes->count, 4);
  At(YInputEvent::kLeftUp, 50, 60);
  EXPECT_EQ(tracker->GetDragState(), 0);
  // Without a drag Escape is not the tracker's.
  Key(kEscape);
  EXPECT_DOUBLE_EQ(value->GetNormalized(), 0.1);
  EXPECT_EQ(changes->count, 4);
}

// One row of the fine drag table: how the drag is started, under which system settings, and the
// expected steps and pointer warp.
struct FineDragCase {
  const char* name;
  double dpi;
  std::int32_t touchSlot;
  bool tabletMode;
  bool warping;
  bool middle;
  std::int32_t steps;
  bool warped;
};

class TrackerFineDrag : public TrackerTest, public testing::WithParamInterface<FineDragCase> {};

// The distance is scaled by the DPI: 4 x 10 pixels is 40 steps at 96, and 4 x 10 / 2 is 20 at 192.
// Starting with the middle button needs no Ctrl.
TEST_P(TrackerFineDrag, TenPixelsUpGiveFourStepsAPixelAndThePointerGoesBack) {
  const FineDragCase& c = GetParam();
  auto* value = new RecordingDoubleValue();
  Build(value, nullptr, c.dpi);
  YControl::SetTabletMode(c.tabletMode);
  system->SetPointerWarping(c.warping);
  At(c.middle ? YInputEvent::kMiddleDown : YInputEvent::kLeftDown, 10, 100, c.middle ? 0 : kCtrl, c.touchSlot);
  EXPECT_EQ(tracker->GetDragState(), YTracker::kFineDrag);
  At(YInputEvent::kMouseMove, 10, 90, c.middle ? YInputEvent::kMiddleButton : kCtrl | YInputEvent::kLeftButton,
     c.touchSlot);
  EXPECT_EQ(value->steps, (std::vector<std::int32_t>{c.steps}));
  EXPECT_EQ(changes->count, 1);
  EXPECT_EQ(Warps(), c.warped ? 1 : 0);
  // With a warp, the pointer returns to the press point and the reference stays there, (130, 220)
  // being 120 + 10 and 120 + 100. Without one, the reference has to follow the pointer to y = 90,
  // or the next move would count the same ten pixels again.
  if (c.warped) {
    EXPECT_EQ(tracker->GetReferencePoint(), (YPoint{10, 100}));
    EXPECT_EQ(backend->GetPointerPosition(), (platform::NativePoint{130, 220}));
  } else {
    EXPECT_EQ(tracker->GetReferencePoint(), (YPoint{10, 90}));
  }
  // The press is no position drag: the value moved by steps only.
  EXPECT_NEAR(value->GetNormalized(), c.steps * 0.00025, 1e-12);
  system->SetPointerWarping(true);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, TrackerFineDrag,
    testing::Values(FineDragCase{"Ctrl", 96, 0, false, true, false, 40, true},
                    FineDragCase{"Middle", 96, 0, false, true, true, 40, true},
                    FineDragCase{"Pen", 96, 1, false, true, false, 40, false},
                    FineDragCase{"Scale2", 192, 0, false, true, false, 20, true},
                    FineDragCase{"TabletMode", 96, 0, true, true, false, 40, false},
                    FineDragCase{"WarpRefused", 96, 0, false, false, false, 40, false}),
    [](const testing::TestParamInfo<FineDragCase>& info) { return std::string(info.param.name); });

TEST_F(TrackerTest, FineDragRoundsEachMoveAndEscapeRestoresMidDrag) {
  auto* value = new RecordingDoubleValue();
  Build(value, nullptr, 192);
  value->SetNormalized(0.5);
  At(YInputEvent::kLeftDown, 10, 100, kCtrl);
  // 4 x 1 / 2 = 2; 4 x 3 / 2 = 6; a move along the row moves nothing.
  At(YInputEvent::kMouseMove, 10, 99, kCtrl | YInputEvent::kLeftButton);
  // Measured from y = 100, where the warp put the pointer back, and not from 99: three pixels down
  // give -6, where four would give -8.
  At(YInputEvent::kMouseMove, 10, 103, kCtrl | YInputEvent::kLeftButton);
  At(YInputEvent::kMouseMove, 40, 100, kCtrl | YInputEvent::kLeftButton);
  EXPECT_EQ(value->steps, (std::vector<std::int32_t>{2, -6}));
  // Backspace cancels the drag as Escape does, and its key up is reported as handled as well.
  EXPECT_EQ(Key(kBackspace), 1);
  EXPECT_DOUBLE_EQ(value->GetNormalized(), 0.5);
  EXPECT_EQ(Key(kBackspace, 0, YInputEvent::kKeyUp), 1);
  // The release after a cancelled drag ends the drag state without touching the restored value.
  At(YInputEvent::kLeftUp, 10, 100, kCtrl);
  EXPECT_EQ(tracker->GetDragState(), 0);
  EXPECT_DOUBLE_EQ(value->GetNormalized(), 0.5);
}

// The time between press and release becomes the value, so the test runs on a clock it sets by
// hand.
TEST_F(TrackerTest, AltPressAndReleaseTapThePeriod) {
  ManualMilliseconds clock;
  struct Case {
    YValue* value;
    double position;
  };
  // A time takes the period; a plain number has no time meaning and stays.
  auto* time = new YLinearTimeValue();
  time->SetNormalized(0.0);
  auto* plain = new RecordingDoubleValue();
  plain->SetNormalized(0.75);
  for (const Case& c : {Case{time, 0.25}, Case{plain, 0.75}}) {
    // Each row gets its own tracker and counter, which is why one change is expected in both.
    Build(c.value);
    ManualMilliseconds::now = 1000;
    At(YInputEvent::kLeftDown, 30, 10, kAlt);
    EXPECT_TRUE(YValueEditor::IsTapRunning());
    ManualMilliseconds::now = 1250;
    At(YInputEvent::kLeftUp, 30, 10, kAlt);
    EXPECT_FALSE(YValueEditor::IsTapRunning());
    // The 250 ms between 1000 and 1250 land at 0.25 for the time value. The plain value keeps
    // 0.75; a position press at x = 30 would have made it 0.3.
    EXPECT_DOUBLE_EQ(c.value->GetNormalized(), c.position);
    EXPECT_EQ(changes->count, 1);
  }
}

TEST_F(TrackerTest, ShiftOrTheValueTextOpensTheTextEntryOnReleaseOnly) {
  RecordingTextEntry entry;
  auto* value = new RecordingDoubleValue();
  Build(value);
  value->SetNormalized(0.6);
  struct Case {
    std::int32_t x;
    std::uint8_t modifiers;
    bool textEntryOffered;
    bool opens;
    double position;
  };
  // x = 30 lies on the track and x = 85 on the value text. When no text entry is offered, Shift
  // and the value text lose their meaning and the press sets the position, giving 0.3 and 0.85.
  const Case cases[] = {{30, kShift, true, true, 0.6},  {85, 0, true, true, 0.6},
                        {30, 0, true, false, 0.3},      {30, kShift, false, false, 0.3},
                        {85, 0, false, false, 0.85}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << " " << int(c.modifiers) << " " << c.textEntryOffered);
    value->SetNormalized(0.6);
    entry.requests.clear();
    tracker->SetEditorFlag(YValueEditor::kOffersTextEntry, c.textEntryOffered);
    At(YInputEvent::kLeftDown, c.x, 10, c.modifiers);
    // Nothing may open on the press, even in the rows that open the entry on release.
    EXPECT_TRUE(entry.requests.empty());
    At(YInputEvent::kLeftUp, c.x, 10, c.modifiers);
    EXPECT_EQ(entry.requests.size(), c.opens ? 1u : 0u);
    if (c.opens) {
      EXPECT_EQ(Narrow(entry.requests[0].prompt), "Enter new value");
    }
    EXPECT_DOUBLE_EQ(value->GetNormalized(), c.position);
  }
}

TEST_F(TrackerTest, WheelAndKeysStepTheValue) {
  auto* value = new RecordingDoubleValue();
  Build(value);
  value->SetNormalized(0.5);
  struct Case {
    std::int32_t delta;
    std::uint8_t modifiers;
    std::vector<std::int32_t> steps;
    std::int32_t handled;
  };
  // A notch of 120 is 4 steps, and half a notch still counts as a whole one in either direction. A
  // delta of 0 is handled without a step, while Shift or Ctrl leaves the wheel unhandled.
  const Case wheel[] = {{120, 0, {4}, 1},     {60, 0, {4}, 1},      {360, 0, {12}, 1}, {-60, 0, {-4}, 1},
                        {0, 0, {}, 1},        {120, kShift, {}, 0}, {120, kCtrl, {}, 0}};
  for (const Case& c : wheel) {
    SCOPED_TRACE(testing::Message() << "wheel " << c.delta << " " << int(c.modifiers));
    value->steps.clear();
    EXPECT_EQ(Wheel(c.delta, c.modifiers), c.handled);
    EXPECT_EQ(value->steps, c.steps);
  }
  struct KeyCase {
    std::int32_t key;
    std::uint8_t modifiers;
    std::vector<std::int32_t> steps;
    double position;
  };
  // The wheel rows add up to 16 steps and leave the value at 0.504, so the key rows need a new
  // start.
  value->SetNormalized(0.5);
  // The rows build on one another: an arrow moves 10 steps, or 0.0025, and Ctrl cuts that to one.
  // Home and End set the position directly and record no steps.
  const KeyCase keys[] = {{kUp, 0, {10}, 0.5025},     {kUp, kCtrl, {1}, 0.50275}, {kDown, 0, {-10}, 0.50025},
                          {kLeft, kCtrl, {-1}, 0.5},  {kRight, 0, {10}, 0.5025},  {kHome, 0, {}, 0.0},
                          {kEnd, 0, {}, 1.0}};
  for (const KeyCase& c : keys) {
    SCOPED_TRACE(testing::Message() << "key " << c.key << " " << int(c.modifiers));
    value->steps.clear();
    EXPECT_EQ(Key(c.key, c.modifiers), 1);
    EXPECT_EQ(value->steps, c.steps);
    EXPECT_NEAR(value->GetNormalized(), c.position, 1e-12);
    EXPECT_EQ(Key(c.key, c.modifiers, YInputEvent::kKeyUp), 1);
  }
}

TEST_F(TrackerTest, IntervalTrackerEditsTheTopLimitWithTheRightButtonAndAlt) {
  auto* low = new RecordingDoubleValue();
  auto* high = new RecordingDoubleValue();
  Build(low, high);
  low->SetNormalized(0.2);
  high->SetNormalized(0.8);
  // The right button drags the top limit.
  At(YInputEvent::kRightDown, 70, 10);
  EXPECT_DOUBLE_EQ(high->GetNormalized(), 0.7);
  At(YInputEvent::kMouseMove, 60, 10, YInputEvent::kRightButton);
  EXPECT_DOUBLE_EQ(high->GetNormalized(), 0.6);
  // Escape puts the top limit back, the bottom one untouched.
  Key(kEscape);
  EXPECT_DOUBLE_EQ(high->GetNormalized(), 0.8);
  EXPECT_DOUBLE_EQ(low->GetNormalized(), 0.2);
  At(YInputEvent::kRightUp, 60, 10);
  EXPECT_EQ(tracker->GetDragState(), 0);
  // Alt sends Home, End and the arrows to the top limit; the limits keep the order the keys give
  // them, so each key's target shows.
  tracker->SetEditorFlag(YValueEditor::kKeepsOrder, true);
  struct Case {
    std::int32_t key;
    std::uint8_t modifiers;
    double low;
    double high;
  };
  // The rows run on from 0.2 and 0.8. Alt+Home takes the top limit to 0.0, below the bottom one,
  // and neither is swapped or pushed; Alt+Down then takes 10 steps off 1.0.
  const Case cases[] = {{kHome, kAlt, 0.2, 0.0}, {kEnd, kAlt, 0.2, 1.0}, {kDown, kAlt, 0.2, 0.9975},
                        {kHome, 0, 0.0, 0.9975}, {kUp, kCtrl, 0.00025, 0.9975}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.key << " " << int(c.modifiers));
    Key(c.key, c.modifiers);
    EXPECT_NEAR(low->GetNormalized(), c.low, 1e-12);
    EXPECT_NEAR(high->GetNormalized(), c.high, 1e-12);
  }
  // The left button still drags the bottom limit.
  At(YInputEvent::kLeftDown, 40, 10);
  EXPECT_DOUBLE_EQ(low->GetNormalized(), 0.4);
  At(YInputEvent::kLeftUp, 40, 10);
}

TEST_F(TrackerTest, CursorShowsWhatAClickOrTheDragDoes) {
  Build(new RecordingDoubleValue());
  // The idle shape is read from the tracker and not fixed here, so the later checks compare
  // against whatever it shows over the track at rest.
  const std::int32_t idle = tracker->GetCursorShape({30, 10});
  EXPECT_EQ(tracker->GetCursorShape({85, 10}), 4);
  tracker->SetEditorFlag(YValueEditor::kOffersTextEntry, false);
  EXPECT_EQ(tracker->GetCursorShape({85, 10}), idle);
  // A position drag and a fine drag show different shapes at the same point, so the shape depends
  // on the drag state as well as the place.
  At(YInputEvent::kLeftDown, 30, 10);
  EXPECT_EQ(tracker->GetCursorShape({30, 10}), 0);
  At(YInputEvent::kLeftUp, 30, 10);
  At(YInputEvent::kLeftDown, 30, 10, kCtrl);
  EXPECT_EQ(tracker->GetCursorShape({30, 10}), 13);
  At(YInputEvent::kLeftUp, 30, 10, kCtrl);
  EXPECT_EQ(tracker->GetCursorShape({30, 10}), idle);
}

}  // namespace

}  // namespace tracker_test
