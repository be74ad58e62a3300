/*
 * An order editor of three items is driven by mouse and key events, and its permutation is read
 * back from its record. SetUp connects the editor to a value, fills it and lays it out, so each
 * test begins with known bands. Drags must reach both the record and the value, while double
 * clicks act on parameters attached to the items and arrow keys only move the current position.
 */
#include "gui/binding/YOrderEditor.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/FakePlugin.h"
#include "tests/gui/controls/ControlTestSupport.h"
#include "tests/gui/controls/standard/ValueControlSupport.h"
#include "values/YDoubleValue.h"

namespace {

struct OrderCounter : YTrackedObject {
  explicit OrderCounter(YOrderEditor& editor) { editor.OrderChanged.AddHandler(this, &OrderCounter::Changed); }
  std::int32_t Changed(YControlEventArgs& args) {
    EXPECT_NE(args.control, nullptr);
    return ++count, 0;
  }
  std::int32_t count = 0;
};

// An editor of three items across 100 pixels at (20, 20) of a window at (100, 100) of the screen:
// bands of 32 pixels at 0, 34 and 68.
class OrderEditorTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    window = MakeWindow({300, 200});
    editor = new YOrderEditor(window, YString("Order"), &value);
    editor->SetCount(3);
    for (const char* name : {"A", "B", "C"}) editor->AddItem(YCaptionRef(YString::FromLatin1(name), 0), 0xFF8040C0u);
    editor->ReadValue();
    editor->Place({20, 20}, {100, 30});
    window->LayoutWindow();
    editor->LayOut();
  }
  // Takes x relative to the editor and keeps the screen pointer and the event in step: x = 10 puts
  // the pointer at (130, 130) and the event at (30, 30) in the window. The y of 30 lies 10 pixels
  // inside the editor.
  std::int32_t SendAt(std::int32_t type, std::int32_t x, std::uint8_t modifiers = 0) {
    backend->SetPointerPosition({100 + 20 + x, 100 + 30});
    return Send(window, MakeInput(type, 20 + x, 30, modifiers));
  }
  std::vector<std::int32_t> Order() {
    const YPermutationOrder& r = editor->GetRecord();
    return std::vector<std::int32_t>(r.order, r.order + r.GetCount());
  }

  YDoubleValue value;
  LogControl* window = nullptr;
  YOrderEditor* editor = nullptr;
};

TEST_F(OrderEditorTest, ItemsGetBandsAlongTheAxis) {
  // Two gaps of 2 pixels leave 96 of the 100, so 32 for each item; corners are inclusive, hence 0
  // to 31 and then 34.
  EXPECT_EQ(editor->GetItem(0).rect, (YRect{0, 0, 31, 29}));
  EXPECT_EQ(editor->GetItem(1).rect, (YRect{34, 0, 65, 29}));
  EXPECT_EQ(editor->GetItem(2).rect, (YRect{68, 0, 99, 29}));
  // The value 1 is the largest number, which for three items repeats the order of 5.
  value.SetNormalized(1.0);
  editor->ReadValue();
  EXPECT_EQ(Order(), (std::vector<std::int32_t>{2, 1, 0}));
}

// The press at 10 takes item 0 in band 0-31. The move to 40 enters band 34-65 and swaps it with
// item 1, the move to 80 enters 68-99 and swaps it with item 2, with one OrderChanged for each.
TEST_F(OrderEditorTest, DraggingTheFirstItemAcrossTwoBandsMovesItTwice) {
  OrderCounter counter(*editor);
  SendAt(YInputEvent::kLeftDown, 10);
  EXPECT_TRUE(editor->IsDragging());
  SendAt(YInputEvent::kMouseMove, 40, YInputEvent::kLeftButton);
  EXPECT_EQ(Order(), (std::vector<std::int32_t>{1, 0, 2}));
  // Gives the items the bands of their new order before the next move is sent.
  editor->LayOut();
  SendAt(YInputEvent::kMouseMove, 80, YInputEvent::kLeftButton);
  EXPECT_EQ(Order(), (std::vector<std::int32_t>{1, 2, 0}));
  EXPECT_EQ(counter.count, 2);
  EXPECT_EQ(editor->GetCurrentPosition(), 2);
  // Encodes the same order in a separate record, so the value is checked against the number that
  // belongs to the order on display.
  YPermutationOrder check;
  check.SetCount(3);
  std::copy(editor->GetRecord().order, editor->GetRecord().order + 3, check.order);
  check.Encode();
  EXPECT_DOUBLE_EQ(value.GetNormalized(), check.number / double(YPermutationOrder::kValueScale));
  SendAt(YInputEvent::kLeftUp, 80);
  EXPECT_FALSE(editor->IsDragging());
}

TEST_F(OrderEditorTest, DoubleClickSwitchesTheItemsParameter) {
  RecordingParameter second("Second", 1.0);
  // The list has two entries for three items: null for item 0, a parameter for item 1, and none at
  // all for item 2. The three double clicks below go through these cases in turn.
  editor->OnOffParameters() = {nullptr, &second};
  ChangeCounter changes(*editor);
  // Item 0 has no parameter: a switch with nothing to switch, and no drag.
  SendAt(YInputEvent::kLeftDoubleClick, 10);
  EXPECT_FALSE(editor->IsDragging());
  DrainGuiQueue();
  EXPECT_EQ(changes.count, 1);
  EXPECT_TRUE(editor->IsItemOn(0));
  SendAt(YInputEvent::kLeftDoubleClick, 40);
  EXPECT_EQ(second.value, 0.0);
  EXPECT_FALSE(editor->IsItemOn(1));
  // Item 2 lies beyond the parameters: a press.
  SendAt(YInputEvent::kLeftDoubleClick, 80);
  EXPECT_TRUE(editor->IsDragging());
  EXPECT_EQ(editor->GetCurrentPosition(), 2);
}

TEST_F(OrderEditorTest, ArrowsMoveTheCurrentPositionWithinTheCount) {
  const auto key = [&](std::int32_t code) {
    YInputEvent event = MakeInput(YInputEvent::kKeyDown, 0, 0, 0, code);
    event.target = editor;
    return editor->OnEvent(&event);
  };
  // The key counts as handled, returning 1, even at position 0 where left (37) has nowhere to go.
  EXPECT_EQ(key(37), 1);
  EXPECT_EQ(editor->GetCurrentPosition(), 0);
  // Four presses of right (39) from 0 stop at 2, the last of three positions.
  for (int i = 0; i < 4; ++i) key(39);
  EXPECT_EQ(editor->GetCurrentPosition(), 2);
  // The 7 must be replaced by the present position, 2, as soon as the editor is pointed here; from
  // then on the arrows write to this variable.
  std::int32_t owned = 7;
  editor->PointCurrentPositionAt(&owned);
  EXPECT_EQ(owned, 2);
  key(37);
  EXPECT_EQ(owned, 1);
}

}  // namespace
