/*
 * Drives check boxes with simulated mouse, key and menu input and checks the state, the Changed
 * count, the group rules, the linked byte and the stored state that result. The fixture gives each
 * test a fresh 300 by 200 window. Boxes added through it report to one shared counter, so a test
 * that loops over cases sets the count back to zero itself. Tests of construction, stored state
 * and definitions build their boxes directly, and those boxes are not counted.
 */
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/system/YException.h"
#include "gui/controls/standard/YCheckBox.h"
#include "gui/controls/standard/YCheckBoxGroup.h"
#include "storage/tree/YXMLItem.h"
#include "storage/values/YVariant.h"
#include "tests/gui/controls/ControlTestSupport.h"
#include "tests/gui/controls/description/DescriptionCreators.h"

namespace check_box_test {

namespace {

YString Text(const char* text) { return YString::FromLatin1(text); }

struct ChangeCount : YTrackedObject {
  std::int32_t Changed(YControlEventArgs&) { return ++count, 0; }
  std::int32_t count = 0;
};

class CheckBoxTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    window = MakeWindow({300, 200});
  }
  // The handler is attached after construction, so the counter sees only what happens to a
  // finished box. The size is 40 by 40, so a box placed at (10, 10) has its middle near (30, 30),
  // where the tests press. Layout comes last, as it needs the placed position.
  YCheckBox* AddBox(YPoint at, std::int8_t state = 0) {
    auto* box = new YCheckBox(window, Text("Box"), YCaptionRef(Text("Box"), YCaption::kSingleLineCentred),
                              YBoolRef::Value(state));
    box->Events().Changed.AddHandler(&changes, &ChangeCount::Changed);
    box->Place(at, {40, 40});
    window->LayoutWindow();
    return box;
  }
  // Sent to the window in window coordinates, so the window has to find the box under the point.
  void PressAt(YPoint at, std::uint8_t modifiers = 0) {
    Send(window, MakeInput(YInputEvent::kLeftDown, at.x, at.y, modifiers));
  }
  void Release(YPoint at) { Send(window, MakeInput(YInputEvent::kLeftUp, at.x, at.y)); }

  ChangeCount changes;
  LogControl* window = nullptr;
};

TEST_F(CheckBoxTest, TogglingCyclesItsStatesAndFiresChangedEachTime) {
  struct Case {
    const char* name;
    bool threeState;
    std::vector<std::int8_t> states;
  };
  // Each list holds the states after successive presses from 0, running one press past the wrap:
  // with three states 0 goes to 1, 2, 0 and 1 again.
  const Case cases[] = {{"two states", false, {1, 0, 1}}, {"three states", true, {1, 2, 0, 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    changes.count = 0;
    YCheckBox* box = AddBox({10, 10});
    if (c.threeState) box->SetOptions(YCheckBox::kThreeState);
    for (std::size_t i = 0; i < c.states.size(); ++i) {
      // The press toggles, at once; the release adds nothing.
      PressAt({30, 30});
      EXPECT_EQ(box->GetCheck(), c.states[i]);
      Release({30, 30});
      // Counted after the release, so a second event fired by the button-up would show here as one
      // too many.
      EXPECT_EQ(changes.count, std::int32_t(i + 1));
    }
    // The next case puts its box at the same place, so this one has to go first or the two would
    // overlap under the pointer.
    delete box;
  }
}

TEST_F(CheckBoxTest, APressOutsideTheCircleOfARoundBoxDoesNotToggle) {
  YCheckBox* box = AddBox({10, 10});
  box->SetFlag(flags::kRound, true);
  // The box spans 10 to 50, so its circle has centre (30, 30) and radius 20. The corner point (11,
  // 11) is about 27 away and misses, while (30, 12) is 18 away and hits.
  PressAt({11, 11});
  EXPECT_EQ(box->GetCheck(), 0);
  PressAt({30, 12});
  EXPECT_EQ(box->GetCheck(), 1);
  // Enter toggles too; its key-up does nothing more.
  box->SetFocus();
  Send(window, MakeInput(YInputEvent::kKeyDown, 0, 0, 0, 13));
  Send(window, MakeInput(YInputEvent::kKeyUp, 0, 0, 0, 13));
  EXPECT_EQ(box->GetCheck(), 0);
  // One change from the press inside the circle and one from Enter; the press in the corner added
  // none.
  EXPECT_EQ(changes.count, 2);
}

// Two boxes are created checked, but the first to join becomes the current one and the group keeps
// it when the other joins.
TEST_F(CheckBoxTest, ARadioGroupKeepsExactlyOneBoxChecked) {
  YCheckBoxGroup group;
  YCheckBox* first = AddBox({10, 10}, 1);
  YCheckBox* second = AddBox({60, 10});
  YCheckBox* third = AddBox({110, 10}, 1);
  group.Add(first);
  group.Add(second);
  group.Add(third);
  EXPECT_EQ(third->GetCheck(), 0) << "a checked box joining a group with a current box is unchecked";
  EXPECT_EQ(group.GetCurrent(), first);

  PressAt({130, 30});
  EXPECT_EQ(third->GetCheck(), 1);
  EXPECT_EQ(first->GetCheck(), 0);
  EXPECT_EQ(group.GetCurrent(), third);
  PressAt({130, 30});
  EXPECT_EQ(third->GetCheck(), 1) << "a click on the checked radio button keeps it checked";
  // All three boxes share the counter, and it was not reset after the joins, so two is the total
  // for joining and for both presses. The second press leaves the states as they are and must not
  // add to it.
  EXPECT_EQ(changes.count, 2);

  // The definition's "check" applies the same rule and fires nothing.
  second->ReadDefinition(*Description("<c check='1'/>"));
  EXPECT_EQ(second->GetCheck(), 1);
  EXPECT_EQ(third->GetCheck(), 0);
  EXPECT_EQ(changes.count, 2);
}

TEST_F(CheckBoxTest, AGroupedBoxDeletedBeforeItsSiblingsSetCheckIsNotWrittenThrough) {
  auto group = std::make_unique<YCheckBoxGroup>();
  YCheckBox* first = AddBox({10, 10}, 1);
  YCheckBox* second = AddBox({60, 10});
  group->Add(first);
  group->Add(second);
  // The deleted box is the group's current one. It has to leave both the list and the current
  // slot, or checking its sibling would try to uncheck a box that no longer exists.
  delete first;
  EXPECT_EQ(group->GetCurrent(), nullptr);
  EXPECT_EQ(group->GetBoxes().size(), 1u);
  second->SetCheck(1);
  EXPECT_EQ(group->GetCurrent(), second);
  // A group that goes first lets its boxes go.
  group.reset();
  EXPECT_EQ(second->GetGroup(), nullptr);
  second->SetCheck(0);
  EXPECT_EQ(second->GetCheck(), 0);
}

TEST_F(CheckBoxTest, TheConstructorNormalisesTheStateAndTakesItAsDefault) {
  struct Case {
    std::int8_t given;
    std::int8_t state;
  };
  // Values outside 0 to 2 are not simply clamped to the nearest end: 5 becomes 2, but -1 becomes
  // 1, so a negative value counts as checked rather than unchecked.
  const Case cases[] = {{0, 0}, {1, 1}, {2, 2}, {5, 2}, {-1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.given));
    std::int8_t setting = c.given;
    // The box works on the address of the local byte. The byte is declared first and so is
    // destroyed after the box.
    YCheckBox box(window, Text("B"), YCaptionRef(), YBoolRef::Shared(&setting));
    EXPECT_EQ(box.GetCheck(), c.state);
    EXPECT_EQ(setting, c.state) << "the linked byte of the other object holds the state";
    EXPECT_EQ(box.GetDefaultState(), c.state);
    box.SetCheck(0);
    EXPECT_EQ(setting, 0);
  }
}

TEST_F(CheckBoxTest, LinkingShowsTheOtherObjectsByte) {
  YCheckBox* box = AddBox({10, 10});
  std::int8_t setting = 1;
  box->LinkCheck(YBoolRef::Shared(&setting));
  EXPECT_EQ(box->GetCheck(), 1);
  setting = 0;
  EXPECT_EQ(box->GetCheck(), 0);
  // Going back to its own storage keeps the last state, 0, and later writes to the byte no longer
  // reach the box. It also drops the pointer to a local variable before the test returns.
  box->LinkCheck(YBoolRef::Own());
  setting = 1;
  EXPECT_EQ(box->GetCheck(), 0);
  EXPECT_TRUE(box->IsSwitchedOn() == false);
}

TEST_F(CheckBoxTest, RightClicksResetOrOpenTheMenu) {
  const std::uint8_t ctrl = YInputEvent::kControl;
  struct Case {
    const char* name;
    std::uint8_t modifiers;
    bool menu;
  };
  // Only Ctrl alone resets; adding Alt or Shift turns the click back into one that opens the menu.
  const Case cases[] = {{"plain", 0, true},
                        {"Ctrl", ctrl, false},
                        {"Ctrl and Alt", std::uint8_t(ctrl | YInputEvent::kAlt), true},
                        {"Ctrl and Shift", std::uint8_t(ctrl | YInputEvent::kShift), true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingMenus menus;
    changes.count = 0;
    YCheckBox* box = AddBox({10, 10});
    // The default is 0, so the box must be moved away from it for a reset to be visible. The menu
    // cases expect a count of 0 afterwards, which also shows that SetCheck fires no Changed event.
    box->SetCheck(1);
    YInputEvent event = MakeInput(YInputEvent::kRightUp, 30, 30, c.modifiers);
    // True means the click was used up by the reset; when the menu opens and closes without a
    // command the result is false.
    EXPECT_EQ(box->OnRightClick(&event), !c.menu);
    EXPECT_EQ(menus.shown.size(), c.menu ? 1u : 0u);
    EXPECT_EQ(box->GetCheck(), c.menu ? 1 : 0);
    EXPECT_EQ(changes.count, c.menu ? 0 : 1);
    delete box;
  }
  // Already at the default: nothing happens.
  changes.count = 0;
  YCheckBox* box = AddBox({10, 10});
  EXPECT_FALSE(box->OnRightClick(nullptr));
  EXPECT_EQ(changes.count, 0);
}

TEST_F(CheckBoxTest, TheMenuOffersHelpOnlyWithAHelpTextAndRunsItsCommands) {
  RecordingMenus menus;
  RecordingHelp help;
  YCheckBox* box = AddBox({10, 10});
  box->SetCheck(1);
  EXPECT_FALSE(box->ShowContextMenu()) << "closed without a command";
  ASSERT_EQ(menus.shown.back().size(), 1u);
  EXPECT_EQ(menus.shown.back()[0].command, 1);
  EXPECT_EQ(menus.shown.back()[0].icon, 116);

  box->SetHelpText(Text("Turns the band on."));
  // The answer is the command the recorded menu returns as chosen: 2 opens the help, 1 resets the
  // box to its default.
  menus.answer = 2;
  EXPECT_TRUE(box->ShowContextMenu());
  ASSERT_EQ(menus.shown.back().size(), 2u);
  EXPECT_EQ(menus.shown.back()[1].icon, 30);
  ASSERT_EQ(help.opened.size(), 1u);
  EXPECT_EQ(help.opened[0], box);

  menus.answer = 1;
  EXPECT_TRUE(box->ShowContextMenu());
  EXPECT_EQ(box->GetCheck(), 0);
  EXPECT_EQ(changes.count, 1);
  // Through the event: a plain right click on the box.
  Send(window, MakeInput(YInputEvent::kRightDown, 30, 30));
  Send(window, MakeInput(YInputEvent::kRightUp, 30, 30));
  // Three menus were opened by direct calls and the fourth by the right click sent through the
  // window.
  EXPECT_EQ(menus.shown.size(), 4u);
}

TEST_F(CheckBoxTest, SavedStateAndAStoredStateOutsideItsRangeIsNormalised) {
  struct Case {
    const char* name;
    bool stored;
    std::int32_t check;
    std::int8_t loaded;
  };
  // The default is 1 and the state is set to 0 before loading, so a missing attribute gives 1 by
  // restoring the default, not by keeping the state. For 257, which is 256 + 1, only the low byte
  // 1 remains.
  const Case cases[] = {{"missing: the default", false, 0, 1},
                        {"0", true, 0, 0},
                        {"7 paints as the third state", true, 7, 2},
                        {"-3 as checked", true, -3, 1},
                        {"cut to 8 bits: 257 is 1", true, 257, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    YCheckBox box(window, Text("B"), YCaptionRef(), YBoolRef::Value(1));
    YXMLItem node;
    if (c.stored) {
      YVariant value;
      value.SetInt32(c.check);
      node.SetAttribute("check", value);
    }
    box.SetCheck(0);
    box.ClearChangedMark();
    box.LoadState(node);
    EXPECT_EQ(box.GetCheck(), c.loaded);
    // The mark is set by every load here, even for the stored 0, which equals the state the box
    // already had.
    EXPECT_EQ(box.GetChangedMark(), 1);
    EXPECT_NO_THROW(box.GetStateImage(box.GetCheck()));
  }
  YCheckBox box(window, Text("B"), YCaptionRef(), YBoolRef::Value(2));
  YXMLItem saved;
  EXPECT_TRUE(box.SaveState(saved));
  ASSERT_TRUE(saved.HasAttribute("check"));
  EXPECT_EQ(saved.GetAttribute().AsInt32(), 2);
  box.SetCheck(0);
  box.ResetSavedState();
  EXPECT_EQ(box.GetCheck(), 2);
  EXPECT_EQ(box.GetStateImage(1), nullptr) << "no custom images: the style paints its own";
  // States 0 to 2 are accepted, with a null result when there is no image; 3 is out of range and
  // throws.
  EXPECT_THROW(box.GetStateImage(3), YException);
}

TEST_F(CheckBoxTest, DefinitionAttributes) {
  // State and default both start at 0, so the ones expected below can only come from the
  // attributes.
  YCheckBox box(window, Text("B"), YCaptionRef(), YBoolRef::Value(0));
  box.ReadDefinition(*Description("<c threestate='1' radiobutton='1' default='1' check='1'/>"));
  EXPECT_EQ(box.GetOptions(), YCheckBox::kThreeState | YCheckBox::kRadioButton);
  EXPECT_EQ(box.GetDefaultState(), 1);
  EXPECT_EQ(box.GetCheck(), 1);
  EXPECT_EQ(box.GetControlType(), 10);
  EXPECT_EQ(box.GetLayoutRatioY(), 0);
  EXPECT_EQ(box.GetCaptionOpacity(), 180);
}

}  // namespace

}  // namespace check_box_test
