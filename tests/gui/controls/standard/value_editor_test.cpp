/*
 * Exercises an editor for one number, or for an interval of a value and a maximum, and checks the
 * values, captions, events, menus and dialogs that result. The fixture gives every test a new
 * window, and the tests call the editor directly while a ChangeCounter counts its events and
 * recording objects keep what was asked of the menu, the help and the text entry dialog. In Step
 * and EditByText, true addresses the maximum. The running tap, the right-click switch, the
 * millisecond source and the installed value creators are shared between editors, so tests that
 * touch them finish or restore them before they end.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "gui/controls/description/DescribedValueCreators.h"
#include "gui/controls/standard/YLabel.h"
#include "gui/controls/standard/YValueEditor.h"
#include "platform/PlatformClock.h"
#include "plugin/parameters/YTimeParameter.h"
#include "storage/tree/YXMLItem.h"
#include "tests/gui/controls/description/DescriptionCreators.h"
#include "tests/gui/controls/standard/TextStyle.h"
#include "tests/gui/controls/standard/ValueControlSupport.h"
#include "values/EnumerationLists.h"
#include "values/YEnumValue.h"

namespace value_editor_test {

namespace {

YString Text(const char* text) { return YString::FromLatin1(text); }

// Narrows the caption to a std::string so that expectations can compare it with plain literals.
std::string Shown(YTextControl& control) { return Narrow(YCaption::GetText(control.GetCaption(nullptr, {}))); }

// A manual millisecond clock for taps.
std::uint32_t manualNow = 0;
std::uint32_t ManualClock() { return manualNow; }

// The text style is a member, so it stays alive while the desktop points to it during a test.
class ValueEditorTest : public ControlTest {
 protected:
  // The base set-up comes first because the desktop and the window maker used here are inherited
  // from it.
  void SetUp() override {
    ControlTest::SetUp();
    desktop->SetDefaultStyle(&text);
    window = MakeWindow({300, 100});
  }
  // An editor of its own 0..1 value at the position and, when asked, of a maximum.
  YValueEditor* MakeEditor(double position, double maximumPosition = -1) {
    // Positions are normalized, 0 to 1. A negative maximumPosition, the default, leaves the
    // maximum null, which makes this an editor of a single value; 0 is a real maximum at the low
    // end.
    auto* low = new YDoubleValue();
    low->SetNormalized(position);
    YDoubleValue* high = nullptr;
    if (maximumPosition >= 0) {
      high = new YDoubleValue();
      high->SetNormalized(maximumPosition);
    }
    // The flag after each value hands it over to the editor, so tests must not delete the values
    // themselves. Without a maximum there is nothing to hand over and the flag is false.
    auto* editor = new YValueEditor(window, Text("Editor"), low, true, high, high != nullptr);
    editor->Place({10, 10}, {100, 20});
    return editor;
  }

  TextStyle text;
  LogControl* window = nullptr;
};

// Putting an interval in order is a side effect of UpdateCaption, not of setting the values, so an
// interval may stay reversed until the caption is next updated.
TEST_F(ValueEditorTest, IntervalIsPutInOrderOnceUnlessItKeepsItsOrder) {
  struct Case {
    bool keepsOrder;
    double low;
    double high;
    double shownLow;
    double shownHigh;
    std::int32_t changes;
  };
  // In the first case 0.75 .. 0.25 becomes 0.25 .. 0.75 with one event. The second has the same
  // values but keeps its order, and the third is already in order, so neither fires.
  const Case cases[] = {{false, 0.75, 0.25, 0.25, 0.75, 1}, {true, 0.75, 0.25, 0.75, 0.25, 0}, {false, 0.25, 0.75, 0.25, 0.75, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.keepsOrder << " " << c.low << " " << c.high);
    YValueEditor* editor = MakeEditor(0.0, 0.0);
    editor->SetEditorFlag(YValueEditor::kKeepsOrder, c.keepsOrder);
    editor->GetValue()->SetNormalized(c.low);
    editor->GetMaximum()->SetNormalized(c.high);
    // Attached after both values are set, so the count covers just what the caption updates do.
    ChangeCounter changes(*editor);
    // The second call finds the interval already in order and must not fire again; a count of 2
    // would mean that every update reports a change.
    editor->UpdateCaption();
    editor->UpdateCaption();
    EXPECT_DOUBLE_EQ(editor->GetValue()->GetNormalized(), c.shownLow);
    EXPECT_DOUBLE_EQ(editor->GetMaximum()->GetNormalized(), c.shownHigh);
    EXPECT_EQ(changes.count, c.changes);
    // Built from the values as they stand after the swap, so the caption has to show the new order
    // too.
    const std::string expected =
        Narrow(editor->GetValue()->GetDisplayText()) + " .. " + Narrow(editor->GetMaximum()->GetDisplayText());
    EXPECT_EQ(Shown(*editor), expected);
    EXPECT_EQ(editor->GetCaption(nullptr, {}).GetAlignment(), YTextControl::kCentredSingleLine);
    delete editor;
  }
}

// The event reports the request rather than a difference: it fires even when clamping leaves the
// value where it was. A zero step or a missing maximum ends the call before the event.
TEST_F(ValueEditorTest, StepAndSetNormalizedFireTheChangedEventAndClampThePosition) {
  YValueEditor* editor = MakeEditor(0.5);
  ChangeCounter changes(*editor);
  editor->Step(0, false);
  EXPECT_EQ(changes.count, 0);
  // One step unit is 0.00025 of the range, so 400 units add 0.1 and take 0.5 to 0.6.
  editor->Step(400, false);
  EXPECT_NEAR(editor->GetValue()->GetNormalized(), 0.6, 1e-12);
  EXPECT_EQ(changes.count, 1);
  // No maximum: nothing happens, not even the event.
  editor->Step(400, true);
  EXPECT_EQ(changes.count, 1);
  // Clamped to 1.0; this is the second event, and the step past the end below is the third.
  editor->SetNormalized(1.7, false);
  EXPECT_EQ(editor->GetValue()->GetNormalized(), 1.0);
  // Stepping past the end changes nothing and still tells.
  editor->Step(4, false);
  EXPECT_EQ(changes.count, 3);
  // NaN fails every ordered comparison, so a plain range clamp could let it through; it has to
  // land on 0.
  editor->SetNormalized(std::nan(""), false);
  EXPECT_EQ(editor->GetValue()->GetNormalized(), 0.0);
}

TEST_F(ValueEditorTest, StepChoiceCyclesThroughTheStepsOfADiscreteValue) {
  auto* editor = new YValueEditor(window, Text("E"), new RecordingIntValue(5), true, nullptr, false);
  struct Case {
    std::int32_t from;
    std::int32_t delta;
    std::int32_t to;
  };
  // The sum wraps modulo the five steps in both directions and over several rounds: 1 - 7 = -6
  // becomes 4, and 3 + 500 = 503 becomes 3.
  const Case cases[] = {{0, -1, 4}, {4, 1, 0}, {2, 1, 3}, {1, -7, 4}, {3, 500, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " " << c.delta);
    editor->GetValue()->SetIndex(c.from);
    editor->StepChoice(c.delta);
    EXPECT_EQ(Narrow(editor->GetValue()->GetText()), std::to_string(c.to));
  }
  // A continuous value has no choices.
  YValueEditor* continuous = MakeEditor(0.25);
  continuous->StepChoice(1);
  EXPECT_DOUBLE_EQ(continuous->GetValue()->GetNormalized(), 0.25);
}

// A value at its default is left out of the saved node, so loading must read a missing item as the
// default and not as "leave unchanged".
TEST_F(ValueEditorTest, SavedStateKeepsOnlyValuesAwayFromTheirDefault) {
  YValueEditor* editor = MakeEditor(0.0, 0.5);
  YXMLItem node("state");
  EXPECT_TRUE(editor->SaveState(node));
  EXPECT_EQ(node.FindSubItem(Text("Value")), nullptr);
  ASSERT_NE(node.FindSubItem(Text("MaxValue")), nullptr);

  // Starts at 0.25, away from the default, so that the missing "Value" item has a visible effect:
  // loading must take it back to 0.
  YValueEditor* other = MakeEditor(0.25, 0.0);
  ChangeCounter restored(*other);
  // The counter now hears StateRestored as well as the change event, so the count of 1 below
  // covers both together.
  other->Events().StateRestored.AddHandler(&restored, &ChangeCounter::Changed);
  other->LoadState(node);
  EXPECT_EQ(other->GetValue()->GetNormalized(), 0.0);
  EXPECT_DOUBLE_EQ(other->GetMaximum()->GetNormalized(), 0.5);
  EXPECT_EQ(restored.count, 1);
}

TEST_F(ValueEditorTest, LoadedSelectionPicksAStepAndStaysInsideTheList) {
  auto* editor = new YValueEditor(window, Text("E"), new YEnumValue(*EnumerationLists::DescriptionLists[0]), true,
                                  nullptr, false);
  const std::int32_t count = editor->GetValue()->GetStepCount();
  // Index 2 is used below as an ordinary selection inside the list, so the list needs at least
  // three steps.
  ASSERT_GT(count, 2);
  struct Case {
    std::int32_t selected;
    std::int32_t index;
  };
  // Out-of-range selections are clamped, not wrapped as in StepChoice: count + 40 gives the last
  // step and -5 the first.
  const Case cases[] = {{2, 2}, {count + 40, count - 1}, {-5, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selected);
    YXMLItem node("state");
    YVariant selected;
    selected.SetInt32(c.selected);
    node.SetAttribute("selected", selected);
    // "selected" wins over a stored value.
    node.AddSubItem(Text("Value"))->SetAttribute("value", selected);
    editor->LoadState(node);
    EXPECT_EQ(Shown(*editor), Narrow(YCaption::GetText(editor->GetValue()->GetCaptionForIndex(c.index))));
  }
}

// The start time belongs to no single editor. Whichever editor ends the tap receives the elapsed
// time, and the one that started it keeps its value.
TEST_F(ValueEditorTest, TapStartedOnOneEditorAppliesTheTimeToTheOneThatEndsIt) {
  // The source is global, so the previous one is kept and put back at the end of the test.
  const platform::MillisecondSource previous = platform::SetMillisecondSource(&ManualClock);
  // Across the wrap of the millisecond clock.
  manualNow = 0xFFFFFF00u;
  auto* first = new YValueEditor(window, Text("A"), new YLinearTimeValue(), true, nullptr, false);
  auto* second = new YValueEditor(window, Text("B"), new YLinearTimeValue(), true, nullptr, false);
  first->GetValue()->SetNormalized(0.0);
  second->GetValue()->SetNormalized(0.0);
  first->Tap(true, false);
  EXPECT_TRUE(YValueEditor::IsTapRunning());
  // The start is 256 ms before the 32-bit wrap, so the clock now reads 244. Unsigned subtraction
  // still gives 500 ms, which this time value shows as 0.5; comparing the two readings directly
  // would put the end before the start.
  manualNow += 500;
  second->Tap(false, false);
  EXPECT_FALSE(YValueEditor::IsTapRunning());
  EXPECT_DOUBLE_EQ(second->GetValue()->GetNormalized(), 0.5);
  EXPECT_EQ(first->GetValue()->GetNormalized(), 0.0);
  // Ending without a start changes nothing.
  second->GetValue()->SetNormalized(0.0);
  second->Tap(false, false);
  EXPECT_EQ(second->GetValue()->GetNormalized(), 0.0);
  platform::SetMillisecondSource(previous);
}

TEST_F(ValueEditorTest, ContextMenuOffersHelpOnlyWithAHelpText) {
  RecordingMenus menus;
  RecordingHelp help;
  YValueEditor* editor = MakeEditor(0.75);
  // The answer is the command the recorded menu returns as chosen, so it has to be set before the
  // menu is shown.
  menus.answer = YValueEditor::kCommandDefault;
  EXPECT_TRUE(editor->ShowContextMenu());
  ASSERT_EQ(menus.shown.size(), 1u);
  ASSERT_EQ(menus.shown[0].size(), 1u);
  EXPECT_EQ(Narrow(menus.shown[0][0].caption), "Default value");
  EXPECT_EQ(Narrow(menus.shown[0][0].help), "Resets the parameter to its default value.");
  EXPECT_EQ(menus.shown[0][0].icon, 116);
  EXPECT_EQ(editor->GetValue()->GetNormalized(), 0.0);

  editor->SetHelpText(Text("Gain of the band."));
  menus.answer = YValueEditor::kCommandHelp;
  EXPECT_TRUE(editor->ShowContextMenu());
  ASSERT_EQ(menus.shown[1].size(), 2u);
  EXPECT_EQ(Narrow(menus.shown[1][1].caption), "Help");
  EXPECT_EQ(menus.shown[1][1].icon, 30);
  ASSERT_EQ(help.opened.size(), 1u);
  EXPECT_EQ(help.opened[0], editor);
  // An answer of -1 means that nothing was chosen, and the call then returns false.
  menus.answer = -1;
  EXPECT_FALSE(editor->ShowContextMenu());
}

// With the switch off, Ctrl alone resets; with it on, a click without modifiers does. The
// modifiers must match exactly, so an added Shift or Alt opens the menu instead.
TEST_F(ValueEditorTest, RightClickRuleFollowsTheFrameworkSwitch) {
  RecordingMenus menus;
  struct Case {
    bool switchOn;
    std::uint8_t modifiers;
    bool resets;
  };
  const Case cases[] = {{false, 0, false},
                        {false, YInputEvent::kControl, true},
                        {false, YInputEvent::kControl | YInputEvent::kShift, false},
                        {false, YInputEvent::kControl | YInputEvent::kAlt, false},
                        {true, 0, true},
                        {true, YInputEvent::kControl, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.switchOn << " " << int(c.modifiers));
    YValueEditor::SetRightClickResetsValue(c.switchOn);
    // Neither position is the default 0, so a reset shows in the value and in the maximum alike.
    YValueEditor* editor = MakeEditor(0.75, 1.0);
    menus.shown.clear();
    const YInputEvent event = MakeInput(YInputEvent::kRightUp, 0, 0, c.modifiers);
    editor->ResetOrShowMenu(&event);
    EXPECT_EQ(editor->GetValue()->GetNormalized() == 0.0, c.resets);
    EXPECT_EQ(editor->GetMaximum()->GetNormalized() == 0.0, c.resets);
    EXPECT_EQ(menus.shown.size(), c.resets ? 0u : 1u);
    delete editor;
  }
  // The switch is static and would otherwise carry over into later tests.
  YValueEditor::SetRightClickResetsValue(false);
}

TEST_F(ValueEditorTest, TextEntryPromptsWithTheLinkedLabelAndReplacesAnOpenDialog) {
  RecordingTextEntry entry;
  YValueEditor* editor = MakeEditor(0.25);
  // The caption of the linked label completes the prompt, giving "Enter new value : Gain".
  auto* label = new YLabel(window, Text("L"), YCaptionRef(Text("Gain"), 0));
  editor->SetLinkedControl(label);
  ChangeCounter changes(*editor);
  editor->EditByText(false);
  ASSERT_EQ(entry.requests.size(), 1u);
  EXPECT_EQ(Narrow(entry.requests[0].prompt), "Enter new value : Gain");
  EXPECT_EQ(Narrow(entry.requests[0].windowName), "ValueByText");
  EXPECT_EQ(Narrow(entry.requests[0].text), Narrow(editor->GetValue()->GetDisplayText()));
  EXPECT_EQ(entry.requests[0].placeBelow, editor);
  EXPECT_EQ(entry.requests[0].filter, &editor->GetValue()->GetInputFilter());
  EXPECT_TRUE(entry.last->shown);
  // A second request for the same value replaces the first dialog, so one stays open although two
  // were requested.
  editor->EditByText(false);
  EXPECT_EQ(entry.Open(), 1);
  entry.Confirm("0.5");
  EXPECT_DOUBLE_EQ(editor->GetValue()->GetNormalized(), 0.5);
  EXPECT_EQ(changes.count, 1);
  // No maximum: no dialog.
  editor->EditByText(true);
  EXPECT_EQ(entry.requests.size(), 2u);
  editor->SetLinkedControl(nullptr);
  YValueEditor* interval = MakeEditor(0.0, 0.5);
  interval->EditByText(true);
  EXPECT_EQ(Narrow(entry.requests.back().prompt), "Enter new maximum value");
  EXPECT_EQ(Narrow(entry.requests.back().windowName), "EditDialog");
  // Replacing a value closes the dialog that types into it, and only that one.
  EXPECT_EQ(entry.Open(), 2);
  // This dialog types into the maximum, so replacing the low value leaves it open. Both dialogs
  // still count here, since confirming did not close the first.
  interval->SetValue(new YDoubleValue(), true);
  EXPECT_EQ(entry.Open(), 2);
  editor->SetValue(new YDoubleValue(), true);
  EXPECT_EQ(entry.Open(), 1);
  // Deleting an editor closes its dialog, which would otherwise type into a destroyed value.
  delete interval;
  delete editor;
  EXPECT_EQ(entry.Open(), 0);
}

TEST_F(ValueEditorTest, TimeValueAddsItsEntryAidsToTheDialog) {
  RecordingTextEntry entry;
  auto* editor = new YValueEditor(window, Text("E"), new YLinearTimeValue(), true, nullptr, false);
  editor->EditByText(false);
  ASSERT_NE(entry.last, nullptr);
  EXPECT_EQ(entry.last->aids, (std::vector<std::string>{"tempo sync"}));
}

TEST_F(ValueEditorTest, DescriptionBuildsTheValueAndTheMaximumByTheirTypes) {
  DescribedValueCreators::Install();
  // Starts without values and with both ownership arguments false, so the flag checked below must
  // come from reading the definition.
  auto* editor = new YValueEditor(window, Text("E"), nullptr, false, nullptr, false);
  editor->ReadDefinition(*Description(
      "<control><value type='int' min='0' max='10' value='3'/><maxvalue type='percents' value='0.5'/></control>"));
  ASSERT_NE(editor->GetValue(), nullptr);
  ASSERT_NE(editor->GetMaximum(), nullptr);
  EXPECT_EQ(Narrow(editor->GetValue()->GetText()), "3");
  EXPECT_TRUE(editor->HasEditorFlag(YValueEditor::kOwnsValue));
  // An unknown type leaves no value and no message; an untyped one raises.
  editor->ReadDefinition(*Description("<control><value type='nonsense'/></control>"));
  EXPECT_EQ(editor->GetValue(), nullptr);
  EXPECT_EQ(Shown(*editor), "");
  EXPECT_THROW(editor->ReadDefinition(*Description("<control><value/></control>")), YException);
  DescribedValueCreators::Uninstall();
}

}  // namespace

}  // namespace value_editor_test
