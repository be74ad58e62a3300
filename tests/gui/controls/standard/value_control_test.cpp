/*
 * Tests the drag, wheel, key and click handling of the value control, then the looks of the knob
 * and value button and the helpers that add labeled knobs. The fixture builds one control in a
 * window and keeps the backend's pointer in line with the events it sends, because a drag measures
 * from an anchor and puts the pointer back there. Mouse events pass through the window, while keys
 * and the wheel go directly to the control. Movement is counted in units, which the recording
 * values log as steps, so the expected figures are pixels times speed.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "gui/controls/layouts/YGridLayout.h"
#include "gui/controls/standard/YKnob.h"
#include "gui/controls/standard/YLabel.h"
#include "gui/controls/standard/YValueButton.h"
#include "gui/controls/standard/YValueControl.h"
#include "gui/styles/StyleVocabulary.h"
#include "storage/tree/YXMLItem.h"
#include "tests/gui/controls/standard/TextStyle.h"
#include "tests/gui/controls/standard/ValueControlSupport.h"

namespace value_control_test {

namespace {

YString Text(const char* text) { return YString::FromLatin1(text); }

constexpr std::uint8_t kCtrl = YInputEvent::kControl;
constexpr std::uint8_t kAlt = YInputEvent::kAlt;
constexpr std::uint8_t kShift = YInputEvent::kShift;

// A value control at (20, 20) of a window at (100, 100) of the screen; events are sent in window
// coordinates.
class ValueControlTest : public ControlTest {
 protected:
  void Build(YValue* value, double systemDpi = 96) {
    // The resolution is set before the window is created, so the window comes up at the scale
    // under test.
    backend->SetSystemDpi(systemDpi);
    window = MakeWindow({300, 300});
    control = new YValueControl(window, Text("Gain"), value, true);
    control->Place({20, 20}, {60, 60});
    window->LayoutWindow();
  }
  std::int32_t SendAt(std::int32_t type, std::int32_t x, std::int32_t y, std::uint8_t modifiers = 0) {
    // One point has three forms here. A press at (50, 50) in the window is (150, 150) on the
    // screen and (30, 30) in the control, the numbers the anchor and pointer checks use. The
    // pointer is moved before the event is sent, so both agree when the control looks.
    backend->SetPointerPosition({100 + x, 100 + y});
    return Send(window, MakeInput(type, x, y, modifiers));
  }
  std::int32_t Key(std::int32_t key, std::uint8_t modifiers = 0, std::int32_t type = YInputEvent::kKeyDown) {
    YInputEvent event = MakeInput(type, 0, 0, modifiers, key);
    // The event does not go through the window, so focus plays no part and the target must be
    // given.
    event.target = control;
    return control->OnEvent(&event);
  }
  std::int32_t Wheel(std::int32_t delta, std::uint8_t modifiers = 0) {
    YInputEvent event = MakeInput(YInputEvent::kWheel, 50, 50, modifiers);
    event.wheelDelta = delta;
    event.target = control;
    return control->OnEvent(&event);
  }
  // A press at (50, 50), a move up by the pixels, no release.
  void DragUp(std::int32_t pixels, std::uint8_t modifiers = 0, bool middle = false) {
    // The button stays down on return, so a test can look at the drag halfway or go on with it.
    // The move carries the held button among its modifiers. A negative count drags downwards.
    SendAt(middle ? YInputEvent::kMiddleDown : YInputEvent::kLeftDown, 50, 50, modifiers);
    SendAt(YInputEvent::kMouseMove, 50, 50 - pixels,
           std::uint8_t(modifiers | (middle ? YInputEvent::kMiddleButton : YInputEvent::kLeftButton)));
  }

  LogControl* window = nullptr;
  YValueControl* control = nullptr;
};

TEST_F(ValueControlTest, UnitsPerStepFollowTheValuesStepCount) {
  struct Case {
    YValue* value;
    std::int32_t units;
  };
  // A full turn of 1000 units is shared among the steps, rounding down: 1000 / 3 = 333 and 1000 /
  // 501 = 1. A continuous value and a missing one both give 1.
  const Case cases[] = {{new RecordingDoubleValue(), 1}, {new RecordingIntValue(3), 333},
                        {new RecordingIntValue(2), 500}, {new RecordingIntValue(500), 2},
                        {new RecordingIntValue(501), 1}, {nullptr, 1}};
  window = MakeWindow({100, 100});
  for (const Case& c : cases) {
    // Lives on the stack, so it is gone at the end of the round while the window stays for the
    // next one.
    YValueControl made(window, Text("V"), c.value, true);
    EXPECT_EQ(made.GetUnitsPerStep(), c.units) << (c.value != nullptr ? c.value->GetStepCount() : -1);
  }
}

// One row of the speed table: units is what the value should have received in total after the
// drag, negative for a drag downwards.
struct DragCase {
  const char* name;
  double dpi;
  std::uint8_t modifiers;
  bool middle;
  std::int32_t pixels;
  std::int32_t units;
};

class ValueControlDrag : public ValueControlTest, public testing::WithParamInterface<DragCase> {};

TEST_P(ValueControlDrag, TenPixelsUpGiveTheUnitsOfTheSpeed) {
  const DragCase& c = GetParam();
  auto* value = new RecordingDoubleValue();
  Build(value, c.dpi);
  DragUp(c.pixels, c.modifiers, c.middle);
  // The sum is compared, not the single steps, so it does not matter how the drag was divided up.
  EXPECT_EQ(value->Total(), c.units);
  // The pointer went back to where the drag began.
  EXPECT_EQ(control->GetDragAnchor(), (YPoint{30, 30}));
  // The move had put the pointer at (150, 140).
  EXPECT_EQ(backend->GetPointerPosition(), (platform::NativePoint{150, 150}));
}

// A pixel is worth 16 units, or 4 with Ctrl or the middle button, after division by the scale. At
// 192 dpi the scale is 2, so 10 pixels count as 5: 5 x 16 = 80 and 5 x 4 = 20. Three pixels down
// give -3 x 16 = -48.
INSTANTIATE_TEST_SUITE_P(Speeds, ValueControlDrag,
                         testing::Values(DragCase{"Coarse", 96, 0, false, 10, 160},
                                         DragCase{"Ctrl", 96, kCtrl, false, 10, 40},
                                         DragCase{"Middle", 96, 0, true, 10, 40},
                                         DragCase{"CoarseAtScale2", 192, 0, false, 10, 80},
                                         DragCase{"CtrlAtScale2", 192, kCtrl, false, 10, 20},
                                         DragCase{"Down", 96, 0, false, -3, -48}),
                         [](const testing::TestParamInfo<DragCase>& info) { return std::string(info.param.name); });

// A tree laid out at a zoom of its own: one and a half of its pixels to each of its design.
class DesignScaledPanel : public YControl {
 public:
  using YControl::YControl;
  double GetDesignScale() const override { return 1.5; }
};

TEST_F(ValueControlTest, DragsCountInThePixelsOfTheDesignAndCarryTheirFractionsOfAUnit) {
  auto* value = new RecordingDoubleValue();
  Build(value);
  auto* panel = new DesignScaledPanel(window, Text("Zoomed"));
  panel->Place({0, 0}, {300, 300});
  // The control is moved under the scaled panel after it was built, so the window needs a second
  // layout.
  control->Reparent(panel);
  window->LayoutWindow();
  // Three moves of a pixel each are 2 design pixels: 8 units, four times over at coarse speed.
  DragUp(1);
  // The same position again is a new pixel of travel, as the pointer went back to 50 after the
  // move before. One such move is 1 / 1.5 design pixels, which is no whole number of units;
  // dropping the fraction every time would end below 32.
  SendAt(YInputEvent::kMouseMove, 50, 49, YInputEvent::kLeftButton);
  SendAt(YInputEvent::kMouseMove, 50, 49, YInputEvent::kLeftButton);
  EXPECT_EQ(value->Total(), 32);
}

TEST_F(ValueControlTest, SteppedValueCarriesTheRemainderAndMovesAtFineSpeed) {
  auto* value = new RecordingIntValue(3);
  Build(value);
  DragUp(84);
  // Three values make a step 333 units long. A stepped value moves at the fine speed even without
  // Ctrl: 84 x 4 = 336 units, which is one step with 3 left over.
  EXPECT_EQ(value->steps, (std::vector<std::int32_t>{1}));
  EXPECT_EQ(control->GetDragRemainder(), 3);
  // 83 more pixels (332 units) and the 3 carried make the next step.
  SendAt(YInputEvent::kMouseMove, 50, 50 - 83, YInputEvent::kLeftButton);
  EXPECT_EQ(value->steps, (std::vector<std::int32_t>{1, 1}));
  // 332 + 3 = 335, less the 333 of the second step.
  EXPECT_EQ(control->GetDragRemainder(), 2);
}

TEST_F(ValueControlTest, AnchorFollowsThePointerWhenItCannotBeWarped) {
  auto* value = new RecordingDoubleValue();
  Build(value);
  // In this mode the pointer stays where the user has it, so the anchor has to move instead. The
  // mode is static and is switched off again at the end for the tests that follow.
  YControl::SetTabletMode(true);
  DragUp(10);
  EXPECT_EQ(control->GetDragAnchor(), (YPoint{30, 20}));
  SendAt(YInputEvent::kMouseMove, 50, 35, YInputEvent::kLeftButton);
  // The second move runs from the new anchor at 40 to 35, so 5 pixels add 80. Measured from the
  // old anchor it would have been 15 pixels.
  EXPECT_EQ(value->Total(), 160 + 80);
  YControl::SetTabletMode(false);
}

TEST_F(ValueControlTest, APenOrFingerDragOrAPassedOnMouseDragLeavesThePointer) {
  struct Case {
    std::int32_t touchSlot;
    std::int32_t forwarded;
    bool warped;
  };
  // The pointer is put back only for a touch slot of 0 and an event that was not forwarded; either
  // one alone is enough to leave it.
  const Case cases[] = {{0, 0, true}, {1, 0, false}, {3, 1, false}, {0, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.touchSlot << "/" << c.forwarded);
    auto* value = new RecordingDoubleValue();
    Build(value);
    // Builds the event itself because the slot and the forwarded mark must be set on it, which
    // SendAt has no way to do.
    auto send = [&](std::int32_t type, std::int32_t y) {
      backend->SetPointerPosition({150, 100 + y});
      YInputEvent event = MakeInput(type, 50, y, YInputEvent::kLeftButton);
      event.touchSlot = c.touchSlot;
      event.forwarded = c.forwarded;
      return Send(window, event);
    };
    send(YInputEvent::kLeftDown, 50);
    send(YInputEvent::kMouseMove, 40);
    EXPECT_EQ(value->Total(), 160);
    // Put back, the pointer is at 100 + 50 on the screen; left alone, it stays at 100 + 40. The
    // anchor shows the same choice in the control's coordinates.
    EXPECT_EQ(backend->GetPointerPosition(), (platform::NativePoint{150, c.warped ? 150 : 140}));
    EXPECT_EQ(control->GetDragAnchor(), (YPoint{30, c.warped ? 30 : 20}));
    send(YInputEvent::kLeftUp, 40);
    // The next round builds a window of its own, so the list is emptied first.
    windows.clear();
  }
}

TEST_F(ValueControlTest, WheelTurnsStepByFourUnitsPerNotch) {
  auto* value = new RecordingDoubleValue();
  Build(value);
  struct Case {
    std::int32_t delta;
    std::vector<std::int32_t> steps;
  };
  // 240 is two notches of 120, hence 8 units. Anything less than a notch counts as a whole one, so
  // 30 gives 4. A delta of 0 is still handled but steps nothing.
  const Case cases[] = {{240, {8}}, {30, {4}}, {-30, {-4}}, {-360, {-12}}, {0, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.delta);
    value->steps.clear();
    EXPECT_EQ(Wheel(c.delta), 1);
    EXPECT_EQ(value->steps, c.steps);
  }
  value->steps.clear();
  // With Ctrl held the wheel leaves the value alone.
  Wheel(120, kCtrl);
  EXPECT_TRUE(value->steps.empty());
}

TEST_F(ValueControlTest, KeysStepHomeAndEnd) {
  auto* value = new RecordingDoubleValue();
  Build(value);
  value->SetNormalized(0.5);
  struct Case {
    std::int32_t key;
    std::uint8_t modifiers;
    std::vector<std::int32_t> steps;
    double position;
  };
  // The rows run on from one another, starting at 0.5. A unit is 0.00025, so 10 units move by
  // 0.0025: 0.5 to 0.5025, then one fine unit to 0.50275, then 10 back to 0.50025. The keys 35 and
  // 36 set the ends directly, without a recorded step.
  const Case cases[] = {{38, 0, {10}, 0.5025},   {38, kCtrl, {1}, 0.50275}, {40, 0, {-10}, 0.50025},
                        {37, kCtrl, {-1}, 0.5},  {39, 0, {10}, 0.5025},     {35, 0, {}, 1.0},
                        {36, 0, {}, 0.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.key << " " << int(c.modifiers));
    value->steps.clear();
    EXPECT_EQ(Key(c.key, c.modifiers), 1);
    EXPECT_EQ(value->steps, c.steps);
    EXPECT_NEAR(value->GetNormalized(), c.position, 1e-12);
    // The steps were compared before this, so a step taken on the release would show in the
    // position of the next stepping row.
    EXPECT_EQ(Key(c.key, c.modifiers, YInputEvent::kKeyUp), 1);
  }
}

TEST_F(ValueControlTest, EscapeDuringADragRestoresTheStartAndTheDragGoesOn) {
  auto* value = new RecordingDoubleValue();
  Build(value);
  value->SetNormalized(0.25);
  DragUp(10);
  // 160 units are 0.04, so the value stands at 0.29 when Escape comes.
  EXPECT_NEAR(value->GetNormalized(), 0.25 + 160 * 0.00025, 1e-12);
  EXPECT_EQ(Key(27), 1);
  EXPECT_DOUBLE_EQ(value->GetNormalized(), 0.25);
  EXPECT_TRUE(control->IsDragging());
  // The anchor is still at 50, so this is 5 pixels or 80 units, counted from the restored 0.25 and
  // giving 0.27.
  SendAt(YInputEvent::kMouseMove, 50, 45, YInputEvent::kLeftButton);
  EXPECT_NEAR(value->GetNormalized(), 0.25 + 80 * 0.00025, 1e-12);
  SendAt(YInputEvent::kLeftUp, 50, 50);
  EXPECT_FALSE(control->IsDragging());
  // Without a drag Escape is the window's: it closes.
  const double before = value->GetNormalized();
  Key(27);
  EXPECT_EQ(value->GetNormalized(), before);
}

TEST_F(ValueControlTest, ShiftClickOpensTheTextEntryOnReleaseOnlyWhenOffered) {
  RecordingTextEntry entry;
  Build(new RecordingDoubleValue());
  auto* label = new YLabel(window, Text("L"), YCaptionRef(Text("Gain"), 0));
  control->SetLinkedControl(label);
  control->SetEditorFlag(YValueEditor::kOffersTextEntry, true);
  // A Shift press starts no drag, or the value could move before the release opens the entry.
  SendAt(YInputEvent::kLeftDown, 50, 50, kShift);
  EXPECT_TRUE(entry.requests.empty());
  EXPECT_FALSE(control->IsDragging());
  SendAt(YInputEvent::kLeftUp, 50, 50, kShift);
  ASSERT_EQ(entry.requests.size(), 1u);
  EXPECT_EQ(Narrow(entry.requests[0].prompt), "Enter new value : Gain");
  // A double click opens it too.
  SendAt(YInputEvent::kLeftDoubleClick, 50, 50);
  EXPECT_EQ(entry.requests.size(), 2u);

  control->SetEditorFlag(YValueEditor::kOffersTextEntry, false);
  // The same click with the offer withdrawn must add no request.
  SendAt(YInputEvent::kLeftDown, 50, 50, kShift);
  SendAt(YInputEvent::kLeftUp, 50, 50, kShift);
  EXPECT_EQ(entry.requests.size(), 2u);
  // A release without a press on the control does nothing.
  control->SetEditorFlag(YValueEditor::kOffersTextEntry, true);
  // The offer is on again here, so the missing press is the one thing that keeps the entry closed.
  SendAt(YInputEvent::kLeftUp, 50, 50, kShift);
  EXPECT_EQ(entry.requests.size(), 2u);
  // The link is undone before the test ends and its controls go.
  control->SetLinkedControl(nullptr);
}

TEST_F(ValueControlTest, RightClickResetsWithCtrlAndOpensTheMenuOtherwise) {
  RecordingMenus menus;
  auto* value = new RecordingDoubleValue();
  Build(value);
  struct Case {
    std::uint8_t modifiers;
    bool resets;
  };
  // Ctrl must be the sole modifier to reset; adding Alt or Shift to it turns the click back into a
  // menu.
  const Case cases[] = {{kCtrl, true}, {0, false}, {kCtrl | kAlt, false}, {kCtrl | kShift, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.modifiers));
    value->SetNormalized(0.75);
    menus.shown.clear();
    SendAt(YInputEvent::kRightDown, 50, 50, c.modifiers);
    SendAt(YInputEvent::kRightUp, 50, 50, c.modifiers);
    EXPECT_EQ(value->GetNormalized() == 0.0, c.resets);
    // Ctrl + Alt + right click is a menu, not a tap: a tap needs Alt alone.
    EXPECT_EQ(menus.shown.size(), c.resets ? 0u : 1u);
  }
  // The last row left its menu in the list. With Alt alone the click then does neither: no menu
  // opens and the value keeps its 0.75.
  menus.shown.clear();
  value->SetNormalized(0.75);
  SendAt(YInputEvent::kRightDown, 50, 50, kAlt);
  SendAt(YInputEvent::kRightUp, 50, 50, kAlt);
  EXPECT_TRUE(menus.shown.empty());
  EXPECT_EQ(value->GetNormalized(), 0.75);
}

TEST_F(ValueControlTest, CursorShowsWhatAClickWouldDo) {
  Build(new RecordingDoubleValue());
  EXPECT_EQ(control->GetCursorShape({1, 1}), 11);
  // The resting shape follows the drag direction, and a running drag replaces it with a third one.
  control->SetDragFlag(YValueControl::kHorizontalDrag, true);
  EXPECT_EQ(control->GetCursorShape({1, 1}), 12);
  SendAt(YInputEvent::kLeftDown, 50, 50);
  EXPECT_EQ(control->GetCursorShape({1, 1}), 13);
  SendAt(YInputEvent::kLeftUp, 50, 50);
  control->SetEditorFlag(YValueEditor::kOffersTextEntry, true);
  // The query takes only a point, so the modifiers are read from the backend and not from an
  // event.
  backend->SetModifiers(kShift);
  EXPECT_EQ(control->GetCursorShape({1, 1}), 4);
  // Shift is let go first, so that the same shape below comes from the chooser flag alone.
  backend->SetModifiers(0);
  control->SetDragFlag(YValueControl::kClickOpensChooser, true);
  EXPECT_EQ(control->GetCursorShape({1, 1}), 4);
}

TEST_F(ValueControlTest, UsageHelpListsTheWaysToEdit) {
  Build(new RecordingDoubleValue());
  for (const bool textEntry : {false, true}) {
    control->SetEditorFlag(YValueEditor::kOffersTextEntry, textEntry);
    YXMLItem node("help");
    control->ExportHelp(node);
    ASSERT_EQ(node.GetSubItemCount(), textEntry ? 7 : 6);
    EXPECT_EQ(Narrow(node.GetFirstSubItem()->GetName()), "controlitem");
    EXPECT_EQ(Narrow(node.GetFirstSubItem()->GetValue().AsString()),
              "<control>Click and drag using the left mouse button</control> to change the value.");
    // 44 is the length of the expected prefix, with the space after the closing tag.
    EXPECT_EQ(Narrow(node.GetLastSubItem()->GetValue().AsString()).substr(0, 44),
              "<control>Alt + press then release</control> ");
  }
}

TEST_F(ValueControlTest, KnobAndValueButtonTakeTheirLooks) {
  window = MakeWindow({200, 200});
  // Both controls in this test are on the stack and are destroyed before the window that the
  // fixture holds.
  YKnob knob(window, Text("K"), new RecordingDoubleValue(), true);
  EXPECT_EQ(knob.GetControlType(), style::kLookKnob);
  EXPECT_EQ(knob.GetLayoutRatioX(), 100);
  EXPECT_EQ(knob.GetLayoutRatioY(), 0);
  EXPECT_TRUE(knob.HasFlag(flags::kRepaintsOnHover));
  EXPECT_TRUE(knob.HasEditorFlag(YValueEditor::kHorizontalBar));
  YCaptionRef label(Text("Gain"), 0);
  knob.SetLabel(label);
  // The knob's label is its own copy, centred on one line.
  EXPECT_EQ(label.GetAlignment(), 0);
  EXPECT_EQ(knob.GetLabelCaption().GetAlignment(), YTextControl::kCentredSingleLine);
  // The text comes from the label and not from the control's name, which is K.
  EXPECT_EQ(Narrow(knob.GetValueLabel(false)), "Gain");

  YValueButton button(window, Text("B"), new RecordingDoubleValue(), true);
  EXPECT_EQ(button.GetControlType(), style::kLookValue);
  EXPECT_EQ(button.GetValueBar(), -1);
  EXPECT_EQ(button.GetOpacityMetric(), 43);
  EXPECT_EQ(button.GetColorMetric(), 47);
  EXPECT_EQ(button.GetCaptionOpacity(), 180);
}

TEST_F(ValueControlTest, LabeledKnobsGoIntoTheInnermostLayoutOrANewGrid) {
  window = MakeWindow({200, 200});
  auto* panel = new LogControl(window, "P", &log);
  // The panel has no layout yet, so this call makes the grid. The next one finds it and reuses it,
  // which is why the count stays at 1.
  YKnob* first = panel->AddLabeledEditor(YCaptionRef(Text("Depth"), 0), Text("Depth"), new RecordingDoubleValue(), true);
  ASSERT_EQ(panel->GetLayouts().size(), 1u);
  auto* grid = dynamic_cast<YGridLayout*>(panel->GetLayouts()[0]);
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(first->GetPlacingLayout(), grid);
  EXPECT_EQ(Narrow(YCaption::GetText(first->GetLabelCaption())), "Depth");
  YKnob* second = panel->AddLabeledKnob(Text("Rate"), Text("Rate"), new RecordingDoubleValue(), true);
  EXPECT_EQ(second->GetPlacingLayout(), grid);
  EXPECT_EQ(panel->GetLayouts().size(), 1u);

  // The static helper only creates: the knob gets its parent but no layout places it.
  YKnob* loose = YControl::CreateLabeledKnob(window, Text("Mix"), Text("Mix"), new RecordingDoubleValue(), true);
  EXPECT_EQ(loose->GetPlacingLayout(), nullptr);
  auto* bare = new LogControl(window, "Bare", &log);
  // Unlike AddLabeledEditor, this call makes no grid of its own and throws when the panel has no
  // layout to put the knob in.
  EXPECT_THROW(bare->AddLabeledKnob(Text("Rate"), Text("Rate"), new RecordingDoubleValue(), true), YException);
}

}  // namespace

}  // namespace value_control_test
