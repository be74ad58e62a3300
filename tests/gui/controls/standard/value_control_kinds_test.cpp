/*
 * Drives the switcher, tracker, knob, value button and vertical slider with synthetic events and
 * checks what reaches their values. The fixture gives each test a 300 by 300 window under a
 * tracker style. Recording doubles stand in for the values, the text entry and the menus, so a
 * test sends an event, then reads the steps, requests or menus it left behind. Most events go
 * straight to a control's handler, whose return value tells whether the event was taken. The last
 * two tests instead export the usage help and build controls from a markup description.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gui/controls/base/VirtualKeys.h"

#include "gui/controls/description/DescribedValueCreators.h"
#include "gui/controls/layouts/YGridLayout.h"
#include "gui/controls/layouts/YSideLayout.h"
#include "gui/controls/elements/GUIElementCreators.h"
#include "gui/controls/standard/YKnob.h"
#include "gui/controls/standard/YRepeaterButton.h"
#include "gui/controls/standard/YSwitcher.h"
#include "gui/controls/standard/YTracker.h"
#include "gui/controls/standard/YValueButton.h"
#include "gui/controls/standard/YVerticalTracker.h"
#include "gui/styles/StyleVocabulary.h"
#include "storage/tree/YXMLItem.h"
#include "tests/gui/controls/description/DescriptionCreators.h"
#include "tests/gui/controls/standard/TrackerStyle.h"
#include "tests/gui/controls/standard/ValueControlSupport.h"

namespace value_control_kinds_test {

namespace {

using namespace virtual_keys;

constexpr std::uint8_t kCtrl = YInputEvent::kControl;
constexpr std::uint8_t kAlt = YInputEvent::kAlt;
constexpr std::uint8_t kShift = YInputEvent::kShift;

YString Text(const char* text) { return YString::FromLatin1(text); }

// The style is a member of the fixture, so it outlives the test body that draws on it as the
// desktop's default. It is set before the window is made.
class ValueControlKindsTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    desktop->SetDefaultStyle(&trackerStyle);
    window = MakeWindow({300, 300});
  }
  void TearDown() override {
    // The setting is static and shared by every value editor in the process. Without this line the
    // swap left on by the right-click test would carry over into later tests.
    YValueEditor::SetRightClickResetsValue(false);
    ControlTest::TearDown();
  }
  // Events in window coordinates at a control-relative point.
  static std::int32_t At(YControl& control, std::int32_t type, YPoint point, std::uint8_t modifiers = 0) {
    // Adds the control's own offset, so callers give points relative to the control. With the
    // switcher at (10, 10), the point (5, 5) is sent as (15, 15). The window's routing is
    // bypassed, which is why the target is filled in by hand.
    const YPoint origin = control.GetWindowPosition();
    YInputEvent event = MakeInput(type, origin.x + point.x, origin.y + point.y, modifiers);
    event.target = &control;
    return control.OnEvent(&event);
  }
  // The value passed here may be kept by the caller as a raw pointer, as the tests do to read it
  // back after the events. Laying out the window comes last, once the switcher has its place.
  YSwitcher* MakeSwitcher(YValue* value) {
    auto* switcher = new YSwitcher(window, Text("S"), value, true, true);
    switcher->Place({10, 10}, {120, 20});
    window->LayoutWindow();
    return switcher;
  }

  TrackerStyle trackerStyle;
  LogControl* window = nullptr;
};

TEST_F(ValueControlKindsTest, SwitcherWheelMovesWholeNotchesOrOneStep) {
  auto* value = new RecordingIntValue(10);
  YSwitcher* switcher = MakeSwitcher(value);
  // Starts in the middle of the ten values so that no row below is cut short at an end: the index
  // goes 5, 7, 8, 6, 5.
  value->SetIndex(5);
  struct Case {
    std::int32_t delta;
    std::uint8_t modifiers;
    std::vector<std::int32_t> steps;
    std::int32_t handled;
  };
  // A notch is 120. Whole notches count and the rest is dropped, so -300 gives -2, but a turn
  // smaller than a notch still gives one step in its direction: 60 gives 1 and -1 gives -1. With
  // Shift or Alt the wheel is not taken at all, hence the 0.
  const Case cases[] = {{240, 0, {2}, 1},  {60, 0, {1}, 1},      {-300, 0, {-2}, 1},
                        {-1, 0, {-1}, 1},  {120, kShift, {}, 0}, {120, kAlt, {}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.delta << " " << int(c.modifiers));
    // The recorder appends, so the steps of the previous row have to go first.
    value->steps.clear();
    EXPECT_EQ(SendWheel(*switcher, c.delta, c.modifiers), c.handled);
    EXPECT_EQ(value->steps, c.steps);
  }
}

TEST_F(ValueControlKindsTest, SwitcherArrowsAndKeysStepAndStopAtTheEnds) {
  auto* value = new RecordingIntValue(3);
  YSwitcher* switcher = MakeSwitcher(value);
  // Counts the changes the switcher reports, which is separate from the value itself: a step
  // refused at an end must leave both alone.
  ChangeCounter changes(*switcher);
  ASSERT_NE(switcher->GetRightButton(), nullptr);
  ASSERT_NE(switcher->GetLeftButton(), nullptr);
  EXPECT_EQ(Narrow(switcher->GetRightButton()->GetName()), "Right");
  EXPECT_EQ(switcher->GetRightButton()->GetControlType(), style::kLookNoBackground);
  EXPECT_TRUE(switcher->GetLeftButton()->HasFlag(flags::kUseParentHelp));
  // Each arrow in a right side layout of its own, the right arrow's first.
  ASSERT_EQ(switcher->GetLayouts().size(), 2u);
  // The cast fails for any other kind of layout, so this checks the type as well as the direction.
  for (std::size_t i = 0; i < 2; ++i) {
    auto* side = dynamic_cast<YSideLayout*>(switcher->GetLayouts()[i]);
    ASSERT_NE(side, nullptr);
    EXPECT_EQ(side->GetDirection(), YSideLayout::kRight);
  }
  EXPECT_EQ(switcher->GetRightButton()->GetPlacingLayout(), switcher->GetLayouts()[0]);
  EXPECT_EQ(switcher->GetLeftButton()->GetPlacingLayout(), switcher->GetLayouts()[1]);
  // Calls the button's own press and release instead of sending events. The queue is drained
  // before returning, so whatever the click posted has run by the time the value is read.
  const auto click = [](YRepeaterButton* button) {
    button->OnPress({1, 1});
    button->OnRelease({1, 1});
    DrainGuiQueue();
  };
  struct Step {
    const char* what;
    std::int32_t expected;
    std::int32_t changes;
  };
  // Three values have the indices 0 to 2, so 1 leaves room for one step either way. The steps
  // below build on each other, and the expected change count is a running total, not a count per
  // step.
  value->SetIndex(1);
  const auto run = [&](const Step& s, const std::function<void()>& act) {
    SCOPED_TRACE(s.what);
    act();
    EXPECT_EQ(value->Get(), s.expected);
    EXPECT_EQ(changes.count, s.changes);
  };
  run({"right", 2, 1}, [&] { click(switcher->GetRightButton()); });
  // At the last value nothing moves and nothing is reported.
  run({"right at the end", 2, 1}, [&] { click(switcher->GetRightButton()); });
  // A key that cannot move the value is still reported as handled.
  run({"Up at the end", 2, 1}, [&] { EXPECT_EQ(SendKey(*switcher, kUp), 1); });
  run({"left", 1, 2}, [&] { click(switcher->GetLeftButton()); });
  run({"Down", 0, 3}, [&] { EXPECT_EQ(SendKey(*switcher, kDown), 1); });
  run({"Down at the start", 0, 3}, [&] { EXPECT_EQ(SendKey(*switcher, kDown), 1); });
  // The release of the key is taken too, yet moves nothing: the value stays at 0, where a step up
  // would have made it 1.
  run({"key up", 0, 3}, [&] { EXPECT_EQ(SendKey(*switcher, kUp, 0, YInputEvent::kKeyUp), 1); });
}

TEST_F(ValueControlKindsTest, SwitcherEnterAndLeftReleaseOfferTheValues) {
  RecordingTextEntry entry;
  // Too many steps to list: the offer is a text entry, which the recorder sees.
  YSwitcher* switcher = MakeSwitcher(new RecordingIntValue(2000));
  // The press is handled but offers nothing; the request arrives with the release.
  EXPECT_EQ(At(*switcher, YInputEvent::kLeftDown, {5, 5}), 1);
  EXPECT_TRUE(entry.requests.empty());
  EXPECT_EQ(At(*switcher, YInputEvent::kLeftUp, {5, 5}), 1);
  EXPECT_EQ(entry.requests.size(), 1u);
  EXPECT_EQ(SendKey(*switcher, kEnter), 1);
  EXPECT_EQ(entry.requests.size(), 2u);
  // Only the result is checked here. That the release of Enter opens no second entry shows in the
  // count of 2 further down.
  EXPECT_EQ(SendKey(*switcher, kEnter, 0, YInputEvent::kKeyUp), 1);
  EXPECT_EQ(switcher->GetCursorShape({5, 5}), 4);

  // Without a value the switcher leaves those to the base.
  auto* empty = new YSwitcher(window, Text("E"), nullptr, false, true);
  empty->Place({10, 40}, {120, 20});
  window->LayoutWindow();
  // Enter comes back unhandled when there is no value to offer, while the wheel is still reported
  // as taken.
  EXPECT_EQ(SendKey(*empty, kEnter), 0);
  EXPECT_EQ(entry.requests.size(), 2u);
  EXPECT_EQ(SendWheel(*empty, 120), 1);
}

// (RightClickResetsValue, modifiers) -> reset or menu, for the switcher and the tracker alike.
TEST_F(ValueControlKindsTest, RightClickResetsOrOpensTheMenuByTheSwapSetting) {
  RecordingMenus menus;
  // The raw pointers go to the controls, and the loop reads each value back through its control,
  // so one loop body serves both kinds.
  auto* switcherValue = new RecordingDoubleValue();
  YSwitcher* switcher = MakeSwitcher(switcherValue);
  auto* trackerValue = new RecordingDoubleValue();
  auto* tracker = new YTracker(window, Text("T"), trackerValue, true);
  tracker->Place({10, 100}, {101, 20});
  window->LayoutWindow();
  struct Case {
    bool swap;
    std::uint8_t modifiers;
    bool resets;
  };
  // Ctrl counts only when it is the sole modifier. The click resets when exactly one of the two
  // holds: the swap is on, or Ctrl alone is down. So with the swap on, Ctrl + Alt resets like a
  // plain click, and with it off the same keys open the menu.
  const Case cases[] = {{false, 0, false},  {false, kCtrl, true},        {false, kCtrl | kAlt, false},
                        {true, 0, true},    {true, kCtrl, false},        {true, kCtrl | kAlt, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.swap << " " << int(c.modifiers));
    YValueEditor::SetRightClickResetsValue(c.swap);
    // The casts give the list one element type; the two pointers have different types and could
    // not be deduced together.
    for (YValueEditor* control : {static_cast<YValueEditor*>(switcher), static_cast<YValueEditor*>(tracker)}) {
      SCOPED_TRACE(Narrow(control->GetName()));
      YValue* value = control->GetValue();
      // A position away from 0 makes a reset visible, since a reset takes this value to exactly
      // 0.0.
      value->SetNormalized(0.75);
      menus.shown.clear();
      // The tracker answers the press, the switcher the release.
      At(*control, YInputEvent::kRightDown, {5, 5}, c.modifiers);
      At(*control, YInputEvent::kRightUp, {5, 5}, c.modifiers);
      EXPECT_EQ(value->GetNormalized() == 0.0, c.resets);
      // Press and release were both sent, so a count of exactly one also shows that a control does
      // not answer both of them.
      EXPECT_EQ(menus.shown.size(), c.resets ? 0u : 1u);
    }
  }
}

TEST_F(ValueControlKindsTest, KnobOpensTheTextEntryOnItsLabelOnly) {
  auto* knob = new YKnob(window, Text("K"), new RecordingDoubleValue(), true);
  knob->Place({10, 10}, {100, 40});
  window->LayoutWindow();
  const YRect client = knob->GetClientRect();
  struct Case {
    YPoint point;
    bool zone;
  };
  // On this 100 by 40 knob the label begins just after x = 40: 40 is outside and 41 inside. The
  // right and bottom edges of the client area belong to the zone, and one pixel past them does
  // not.
  const Case cases[] = {{{20, 20}, false}, {{40, 20}, false}, {{41, 20}, true}, {{client.right, client.bottom}, true},
                        {{client.right + 1, 20}, false}, {{60, client.bottom + 1}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
    EXPECT_EQ(knob->IsTextEntryZone(c.point), c.zone);
  }
  RecordingTextEntry entry;
  At(*knob, YInputEvent::kLeftDown, {20, 20});
  At(*knob, YInputEvent::kLeftUp, {20, 20});
  EXPECT_TRUE(entry.requests.empty());
  // The events skip the window, so the held state is put on the knob by hand, once before the
  // press and again before the release.
  knob->SetFlag(flags::kLeftHeld, true);
  At(*knob, YInputEvent::kLeftDown, {70, 20});
  knob->SetFlag(flags::kLeftHeld, true);
  At(*knob, YInputEvent::kLeftUp, {70, 20});
  EXPECT_EQ(entry.requests.size(), 1u);

  // Both sizes are written through references; the zeros are there only to be overwritten.
  std::int32_t width = 0;
  std::int32_t height = 0;
  knob->GetContentSize(width, height);
  EXPECT_EQ(width, 40);
  EXPECT_EQ(height, 30);

  auto* slider = new YVerticalTracker(window, Text("V"), new RecordingDoubleValue(), true);
  // The slider has not been placed, and its zone is still the top left corner: x up to 19 and y up
  // to 9.
  EXPECT_TRUE(slider->IsTextEntryZone({19, 9}));
  EXPECT_FALSE(slider->IsTextEntryZone({20, 9}));
  EXPECT_FALSE(slider->IsTextEntryZone({5, 10}));
}

// The usage help of the five kinds: its names, its lines in order, the text-entry lines only with
// the text entry on.
TEST_F(ValueControlKindsTest, HelpNamesEachKindAndListsItsLines) {
  auto* tracker = new YTracker(window, Text("T"), new RecordingDoubleValue(), true);
  // A second value makes the tracker an interval. It then goes by another name in the help and
  // words its first line for the bottom limit, while the description starts the same.
  auto* interval = new YTracker(window, Text("I"), new RecordingDoubleValue(), true, new RecordingDoubleValue(), true);
  struct Case {
    YValueEditor* control;
    const char* name;
    const char* descriptionStart;
    std::int32_t linesWithTextEntry;
    std::int32_t linesWithout;
    const char* firstLine;
    const char* lastLine;
  };
  // These texts are the beginnings of lines, not whole lines; the loop below compares prefixes.
  const char* const valueControlFirst =
      "<control>Click and drag using the left mouse button</control> to change the value.";
  const char* const tapStart = "<control>Alt + press then release</control> measures the time";
  const Case cases[] = {
      {new YKnob(window, Text("K"), new RecordingDoubleValue(), true), "Knob", "Knob simulates physical knobs", 7, 6,
       valueControlFirst, tapStart},
      {new YValueButton(window, Text("B"), new RecordingDoubleValue(), true), "Value button",
       "Value button is an alternative to the knobs", 7, 6, valueControlFirst, tapStart},
      {new YVerticalTracker(window, Text("V"), new RecordingDoubleValue(), true), "Vertical slider",
       "Vertical slider is used in special cases", 7, 6, valueControlFirst, tapStart},
      {new YSwitcher(window, Text("S"), new RecordingIntValue(3), true, true), "Switcher",
       "Switcher is an alternative to a tracker or knob control", 3, 3,
       "<control>Left mouse button</control> shows a menu with list of all possible values.",
       "<control>Up</control> and <control>Down</control> arrow keys"},
      {tracker, "Tracker", "Slider is an alternative to knob control", 7, 6, valueControlFirst, tapStart},
      {interval, "Interval tracker", "Slider is an alternative to knob control", 8, 6,
       "<control>Click and drag using the left mouse button</control> to change the bottom limit.", tapStart},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const bool textEntry : {true, false}) {
      // Sets the flag both ways on the same control, whatever its constructor chose.
      c.control->SetEditorFlag(YValueEditor::kOffersTextEntry, textEntry);
      // A fresh node per round, so the lines of one export do not add to those of the next.
      YXMLItem node("help");
      c.control->ExportHelp(node);
      EXPECT_EQ(Narrow(node.GetAttributeString("controlname", YString())), c.name);
      const std::string description = Narrow(node.GetAttributeString("control", YString()));
      // Searching backwards from position 0 can match only at the very start, so this is a test
      // for a prefix.
      EXPECT_EQ(description.rfind(c.descriptionStart, 0), 0u) << description;
      std::vector<std::string> lines;
      for (YXMLItem* item = node.GetFirstSubItem(); item != nullptr; item = item->GetNext()) {
        EXPECT_EQ(Narrow(item->GetName()), "controlitem");
        lines.push_back(Narrow(item->GetValue().AsString()));
      }
      // Has to be fatal: with no lines at all, the front and back read below would be undefined.
      ASSERT_EQ(std::int32_t(lines.size()), textEntry ? c.linesWithTextEntry : c.linesWithout);
      EXPECT_EQ(lines.front().rfind(c.firstLine, 0), 0u) << lines.front();
      EXPECT_EQ(lines.back().rfind(c.lastLine, 0), 0u) << lines.back();
      std::int32_t textEntryLines = 0;
      for (const std::string& line : lines) textEntryLines += line.find("as text") != std::string::npos;
      // The difference of the two counts is the number of text-entry lines: 8 - 6 = 2 for the
      // interval tracker, 7 - 6 = 1 for the plain one and 3 - 3 = 0 for the switcher.
      EXPECT_EQ(textEntryLines, textEntry ? c.linesWithTextEntry - c.linesWithout : 0);
    }
  }
}

TEST_F(ValueControlKindsTest, DescriptionElementsBuildTheValueControls) {
  // The description is read after both sets of creators are installed, and they are taken out
  // again in the opposite order at the end.
  DescribedValueCreators::Install();
  GUIElementCreators::Install();
  auto* panel = new YControl(window, Text("P"));
  panel->ReadDefinition(*Description(
      "<panel><grid>"
      "<knob id='Gain' label='Gain'><value type='double' value='0.5'/></knob>"
      "<knob id='Bare'/>"
      "<rotator id='Turn'/>"
      "<valuebutton id='Button'/>"
      "<vtracker id='Slider'/>"
      "<tracker id='Range'><value type='double' value='0.2'/><maxvalue type='double' value='0.7'/></tracker>"
      "<switcher id='Mode'><value type='int' min='0' max='3' value='2'/></switcher>"
      "</grid></panel>"));
  // A missing name is recorded as a failure and returned as null. The cast at the call then yields
  // null as well, and the assertion after it ends the test before anything is dereferenced.
  const auto find = [panel](const char* name) {
    for (YControl* child : panel->GetChildren())
      if (Narrow(child->GetName()) == name) return child;
    ADD_FAILURE() << name;
    return static_cast<YControl*>(nullptr);
  };
  auto* gain = dynamic_cast<YKnob*>(find("Gain"));
  ASSERT_NE(gain, nullptr);
  EXPECT_EQ(Narrow(YCaption::GetText(gain->GetLabelCaption())), "Gain");
  ASSERT_NE(gain->GetValue(), nullptr);
  EXPECT_DOUBLE_EQ(gain->GetValue()->GetNormalized(), 0.5);
  EXPECT_EQ(gain->GetControlType(), style::kLookKnob);
  auto* bare = dynamic_cast<YKnob*>(find("Bare"));
  ASSERT_NE(bare, nullptr);
  // Without a label attribute the caption is empty; the id is not used in its place.
  EXPECT_EQ(Narrow(YCaption::GetText(bare->GetLabelCaption())), "");
  auto* turn = dynamic_cast<YKnob*>(find("Turn"));
  ASSERT_NE(turn, nullptr);
  // A rotator element makes the same class as a knob element and differs in its look and font.
  EXPECT_EQ(turn->GetControlType(), style::kLookRotator);
  EXPECT_EQ(turn->GetFontIndex(), 4);
  auto* button = dynamic_cast<YValueButton*>(find("Button"));
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->GetControlType(), style::kLookValue);
  EXPECT_EQ(button->GetLayoutRatioY(), 0);
  auto* slider = dynamic_cast<YVerticalTracker*>(find("Slider"));
  ASSERT_NE(slider, nullptr);
  EXPECT_EQ(slider->GetControlType(), style::kLookVTracker);
  EXPECT_EQ(slider->GetLayoutRatioX(), 0);
  EXPECT_EQ(slider->GetMinimalClientSize().height, 80);
  auto* range = dynamic_cast<YTracker*>(find("Range"));
  ASSERT_NE(range, nullptr);
  // The second value element is what turns this tracker into an interval.
  ASSERT_NE(range->GetMaximum(), nullptr);
  EXPECT_DOUBLE_EQ(range->GetMaximum()->GetNormalized(), 0.7);
  EXPECT_EQ(range->GetControlType(), style::kLookTracker);
  EXPECT_EQ(range->GetOpacityMetric(), 45);
  EXPECT_EQ(range->GetColorMetric(), 49);
  auto* mode = dynamic_cast<YSwitcher*>(find("Mode"));
  ASSERT_NE(mode, nullptr);
  EXPECT_NE(mode->GetRightButton(), nullptr);
  // The int value keeps its own number as text: 2 in the range 0 to 3.
  EXPECT_EQ(Narrow(mode->GetValue()->GetText()), "2");
  EXPECT_EQ(mode->GetOpacityMetric(), 44);
  EXPECT_TRUE(mode->HasFlag(flags::kTabStop));
  // All of them went into the grid, in order.
  auto* grid = dynamic_cast<YGridLayout*>(panel->GetLayouts().at(0));
  ASSERT_NE(grid, nullptr);
  // Looks at the first and the last element of the description.
  EXPECT_EQ(gain->GetPlacingLayout(), grid);
  EXPECT_EQ(mode->GetPlacingLayout(), grid);
  for (YControl* control : {static_cast<YControl*>(gain), static_cast<YControl*>(button),
                            static_cast<YControl*>(slider), static_cast<YControl*>(range),
                            static_cast<YControl*>(mode)})
    EXPECT_EQ(control->GetCustomGUIFlags(), 1) << Narrow(control->GetName());
  GUIElementCreators::Uninstall();
  DescribedValueCreators::Uninstall();
}

}  // namespace

}  // namespace value_control_kinds_test
