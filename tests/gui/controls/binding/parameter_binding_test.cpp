/*
 * Binds a two-state parameter to a control in a small window and checks both directions of the
 * link. A parameter change is posted through the GUI queue and ends in Actualise, so a test has to
 * drain the queue before it counts refreshes. An edit in the control goes the other way, through a
 * YParameterValue and ExecuteOnChange, and button events sent to the window arrive at the
 * parameter as gestures or touches. The remaining tests compare handler counts before and after
 * deleting, rebinding and a refused binding, and the last one drives the value wrapper without a
 * control.
 */
#include "gui/binding/BindParameterToControl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "foundation/system/YException.h"
#include "gui/binding/YParameterValue.h"
#include "gui/controls/base/ExecuteOnChange.h"
#include "plugin/base/YParameterTouch.h"
#include "plugin/parameters/YBoolParameter.h"
#include "tests/gui/controls/ControlTestSupport.h"

namespace {

class ActualiseCounter : public YControl {
 public:
  explicit ActualiseCounter(YControl* parent) : YControl(parent, YString("Bound")) {}
  void Actualise() override { ++actualised; }
  std::int32_t OnEvent(YInputEvent* event) override {
    // The filter relies on the order of the event type constants: a type numbered above kMiddleUp
    // is passed on without being logged.
    if (event->type <= YInputEvent::kMiddleUp) received.push_back(event->type);
    return YControl::OnEvent(event);
  }
  std::int32_t actualised = 0;
  // The button events that reached the control.
  std::vector<std::int32_t> received;
};

// Gestures as begin and end; the other buttons' events, which come as touches, by their type.
struct GestureLog : YTrackedObject {
  std::int32_t OnGesture(YParameterGestureRecord& record) {
    if (record.touch != nullptr) {
      // The type has to be logged first, because consuming the touch overwrites it in the same
      // record.
      touches.push_back(record.touch->type);
      if (consumeTouches) record.touch->type = YParameterTouch::Consumed;
    } else {
      entries.push_back(record.begin);
    }
    return 0;
  }
  std::vector<bool> entries;
  std::vector<std::int32_t> touches;
  bool consumeTouches = false;
};

class ParameterBindingTest : public ControlTest {
 protected:
  ActualiseCounter* MakeBound() {
    auto* control = new ActualiseCounter(window);
    control->Place({0, 0}, {20, 20});
    BindParameterToControl(parameter, *control);
    return control;
  }
  struct Counts {
    std::int32_t changed, gesture;
    bool operator==(const Counts&) const = default;
  };
  // Counts both events a binding hooks into, so comparing two snapshots shows a handler left on
  // either of them.
  Counts HandlerCounts() const {
    return {parameter.ValueChangedEvent.GetHandlerCount(), parameter.GestureEvent.GetHandlerCount()};
  }

  // Must stay above the parameter, which is built on this variable and writes its switched state
  // into it; members are initialised in declaration order.
  bool state = false;
  YBoolParameter parameter{state};
  LogControl* window = nullptr;

  void SetUp() override {
    ControlTest::SetUp();
    window = MakeWindow({100, 100});
  }
};

TEST_F(ParameterBindingTest, AParameterChangeMakesTheControlRereadIt) {
  ActualiseCounter* control = MakeBound();
  EXPECT_EQ(GetBoundParameter(*control), &parameter);
  // A switch, off at first.
  parameter.SetNormalized(1.0);
  parameter.SetNormalized(0.0);
  parameter.SetNormalized(1.0);
  // Still 0, as the changes have only been posted; the refresh runs when the queue is drained.
  EXPECT_EQ(control->actualised, 0);
  DrainGuiQueue();
  // Three changes before the queue runs give one refresh.
  EXPECT_EQ(control->actualised, 1);
  // Changes that end at the value the control shows, or a post with no change, show nothing new.
  parameter.SetNormalized(0.0);
  // The control last showed 1.0, so going to 0.0 and back leaves nothing to refresh by the time
  // the queue runs.
  parameter.SetNormalized(1.0);
  DrainGuiQueue();
  parameter.PostValueChanged();
  DrainGuiQueue();
  EXPECT_EQ(control->actualised, 1);
}

TEST_F(ParameterBindingTest, AnEditInTheControlIsAppliedNotifiedAndPosted) {
  ActualiseCounter* control = MakeBound();
  std::int32_t sent = 0;
  struct Listener : YTrackedObject {
    std::int32_t* count;
    std::int32_t OnSend(YParameterRecord&) { return ++*count, 0; }
  } listener;
  listener.count = &sent;
  parameter.SendEvent.AddHandler(&listener, &Listener::OnSend);
  // Stands for the edit a control makes: the value is set through the wrapper, then
  // ExecuteOnChange announces it on the control.
  YParameterValue value(parameter);
  value.SetNormalized(1.0);
  EXPECT_TRUE(ExecuteOnChange(*control));
  EXPECT_TRUE(state);
  // The whole edit, setting and announcing together, reaches SendEvent once; a second send would
  // give 2 here.
  EXPECT_EQ(sent, 1);
  DrainGuiQueue();
  // The control that made the edit is refreshed as well, through the posted change.
  EXPECT_EQ(control->actualised, 1);
}

TEST_F(ParameterBindingTest, ALeftPressAndReleaseOpenAndCloseTheHostGesture) {
  MakeBound();
  GestureLog gestures;
  parameter.GestureEvent.AddHandler(&gestures, &GestureLog::OnGesture);
  // The right button goes down and up while the left one is held, so the sequence also shows that
  // another button neither ends the open gesture nor starts a second one.
  for (const std::int32_t type : {YInputEvent::kLeftDown, YInputEvent::kMouseMove, YInputEvent::kRightDown,
                                  YInputEvent::kRightUp, YInputEvent::kLeftUp}) {
    YInputEvent event;
    event.type = type;
    event.x = event.y = 5;
    if (type == YInputEvent::kLeftDown) event.modifiers = YInputEvent::kLeftButton;
    Send(window, event);
  }
  // The left press and release appear as begin and end, and the move between them leaves no entry
  // in either list.
  EXPECT_EQ(gestures.entries, (std::vector<bool>{true, false}));
  EXPECT_EQ(gestures.touches, (std::vector<std::int32_t>{YParameterTouch::RightDown, YParameterTouch::RightUp}));
}

TEST_F(ParameterBindingTest, ATouchThePluginTakesIsKeptFromTheControl) {
  ActualiseCounter* control = MakeBound();
  GestureLog gestures;
  parameter.GestureEvent.AddHandler(&gestures, &GestureLog::OnGesture);
  const std::vector<std::int32_t> buttons = {YInputEvent::kMiddleDown, YInputEvent::kRightDown, YInputEvent::kRightUp};
  // Taken, no event reaches the control; left alone, the control has each one itself.
  for (const bool consumed : {true, false}) {
    gestures.consumeTouches = consumed;
    gestures.touches.clear();
    control->received.clear();
    for (const std::int32_t type : buttons) {
      YInputEvent event;
      event.type = type;
      event.x = event.y = 5;
      Send(window, event);
    }
    // Touch types are compared directly with input event types, so this also requires the two sets
    // of constants to agree for these three events.
    EXPECT_EQ(gestures.touches, buttons) << consumed;
    EXPECT_EQ(control->received, consumed ? std::vector<std::int32_t>{} : buttons);
  }
}

TEST_F(ParameterBindingTest, DeletingBoundControlsLeavesTheParameterAsBefore) {
  const Counts before = HandlerCounts();
  for (std::int32_t round = 0; round < 30; ++round) {
    ActualiseCounter* control = MakeBound();
    // Alternating the value makes each round a real change: the state starts off, round 0 sets
    // 1.0, round 1 sets 0.0, and so on. Setting the same value again would leave no change
    // pending.
    parameter.SetNormalized(round % 2 == 0 ? 1.0 : 0.0);
    // The change is still pending when its control goes.
    delete control;
    EXPECT_EQ(HandlerCounts(), before);
  }
  // The posts of all 30 rounds are drained with their controls already deleted, so none of them
  // may still reach its control.
  DrainGuiQueue();
}

TEST_F(ParameterBindingTest, BindingAgainAddsHandlersButKeepsOneEntry) {
  ActualiseCounter* control = MakeBound();
  const Counts once = HandlerCounts();
  BindParameterToControl(parameter, *control);
  // The second binding of the same parameter is not merged with the first: its change event now
  // holds two handlers for this control.
  EXPECT_EQ(HandlerCounts().changed, once.changed + 1);
  bool otherState = false;
  YBoolParameter other(otherState);
  BindParameterToControl(other, *control);
  EXPECT_EQ(GetBoundParameter(*control), &other);
  std::int32_t entries = 0;
  // Each slot with the binding's tag adds 1 to the sum, so three bindings that each took a slot
  // would give 3.
  for (const YAttachmentSlot& slot : control->GetAttachments()) entries += slot.tag == YControl::Tag("PARA");
  EXPECT_EQ(entries, 1);
  parameter.SetNormalized(1.0);
  DrainGuiQueue();
  // Both handlers of the first parameter are still on, although the control now names the other
  // one as bound. One change therefore refreshes it twice.
  EXPECT_EQ(control->actualised, 2);
  // Deleted by hand while the other parameter, a local of this test, still exists, so that its
  // handler count can be read afterwards.
  delete control;
  EXPECT_EQ(other.ValueChangedEvent.GetHandlerCount(), 0);
}

TEST_F(ParameterBindingTest, AFullAttachmentTableRefusesTheBinding) {
  auto* control = new ActualiseCounter(window);
  static constexpr char kTags[16][5] = {"TA00", "TA01", "TA02", "TA03", "TA04", "TA05", "TA06", "TA07",
                                        "TA08", "TA09", "TA10", "TA11", "TA12", "TA13", "TA14", "TA15"};
  // Sixteen different tags take all the entries. The control is attached to itself as borrowed, so
  // the table does not try to delete it.
  for (const auto& tag : kTags) control->SetAttachment(YControl::Tag(tag), control, YControl::kBorrowed, false);
  const Counts before = HandlerCounts();
  try {
    BindParameterToControl(parameter, *control);
    // Reached only if the binding did not throw.
    ADD_FAILURE() << "bound into a full table";
  } catch (const YException& error) {
    EXPECT_EQ(error.GetMessage(), YString("Could not attach object to control."));
  }
  // The refusal must leave no handler behind, or a later change would reach a control that has no
  // binding entry.
  EXPECT_EQ(HandlerCounts(), before);
  EXPECT_EQ(GetBoundParameter(*control), nullptr);
}

TEST(ParameterValue, ASwitchParameterReadsAsATwoStepValue) {
  bool state = false;
  YBoolParameter parameter(state);
  YParameterValue value(parameter);
  EXPECT_TRUE(value.Discrete);
  EXPECT_EQ(value.GetStepCount(), 2);
  EXPECT_EQ(value.GetFormattedText(), YString("Off"));
  struct Case {
    const char* what;
    bool (*edit)(YValue&);
    bool changes;
    bool after;
  };
  // The cases run in order on one value, each starting from the state the last one left: on, still
  // on, off, still off, on, off, on. Moving or inserting a case changes what the later ones
  // expect. 7.0 is limited to 1.0, while not-a-number is refused and reports no change.
  const Case cases[] = {
      {"step up", [](YValue& v) { return v.Step(1, 0); }, true, true},
      {"step beyond the end", [](YValue& v) { return v.Step(1, 0); }, false, true},
      {"wheel down", [](YValue& v) { return v.WheelStep(-1); }, true, false},
      {"not a number", [](YValue& v) { return v.SetNormalized(std::nan("")); }, false, false},
      {"far out of range", [](YValue& v) { return v.SetNormalized(7.0); }, true, true},
      {"default", [](YValue& v) { return v.SetDefault(); }, true, false},
      {"typed text", [](YValue& v) { return v.SetFormattedText(YString("1")); }, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const bool changed = c.edit(value);
    EXPECT_EQ(state, c.after);
    EXPECT_EQ(changed, c.changes);
    EXPECT_EQ(value.GetNormalized(), c.after ? 1.0 : 0.0);
  }
  // The last case left the switch on, and the default is off.
  EXPECT_FALSE(value.IsDefault());
  EXPECT_EQ(value.GetText(), YString("On"));
}

}  // namespace
