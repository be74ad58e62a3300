/*
 * Drives a selector with synthetic input events and with writes to its linked value, then checks
 * its cells, selection, hover index and change events. The fixture's helpers place the selector at
 * the window's origin and lay the window out before any input, because hit testing uses the cells
 * of the last placement. A click or key stores the selection and passes it to the linked value at
 * once, while the change event waits in the GUI queue until the test drains it. In the other
 * direction, Actualise brings the value's index into the selector without an event.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/graphics/YColor.h"
#include "gui/controls/base/VirtualKeys.h"
#include "gui/controls/standard/YSelector.h"
#include "storage/tree/YXMLItem.h"
#include "storage/values/YVariant.h"
#include "tests/gui/controls/standard/TextStyle.h"
#include "tests/gui/controls/standard/ValueControlSupport.h"

namespace selector_test {

namespace {

YString Text(const char* text) { return YString::FromLatin1(text); }

// A continuous value that answers a fixed number of steps named "S0", "S1", …, so the selector's
// own rounding of its position shows.
struct SteppedValue : YDoubleValue {
  explicit SteppedValue(std::int32_t count) : count(count) {}
  std::int32_t GetStepCount() const override { return count; }
  YCaptionRef GetCaptionForIndex(std::int32_t index) const override {
    return YCaptionRef(YString::FromLatin1(("S" + std::to_string(index)).c_str()), 0);
  }
  std::int32_t count;
};

// Items "A", "B", … counting the sources alive.
struct CountingSource : YSelectorItemSource {
  // Counts through the caller's pointer, so the counter has to outlive each source that was given
  // it.
  CountingSource(std::int32_t count, std::int32_t* alive) : count(count), alive(alive) { ++*alive; }
  ~CountingSource() override { --*alive; }
  std::int32_t GetItemCount() override { return count; }
  YCaptionRef GetItemCaption(std::int32_t index) override {
    // The second element ends the string; index 2 gives "C".
    const char text[2] = {char('A' + index), 0};
    return YCaptionRef(YString::FromLatin1(text), 0);
  }
  std::int32_t count;
  std::int32_t* alive;
};

// Right and bottom are inclusive: a cell 100 wide starting at 0 ends at 99. An empty rectangle
// therefore ends at -1 and prints as "0,0--1,-1".
std::string RectText(const YRect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "-" + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

class SelectorTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    window = MakeWindow({300, 200});
  }
  // No value is linked, so the items come from AddItem alone. They are added before the layout,
  // since an item added later has no cell until the next placement.
  YSelector* MakeSelector(std::int32_t items, YSize size) {
    auto* selector = new YSelector(window, Text("Selector"), nullptr, false, false);
    for (std::int32_t i = 0; i < items; ++i) selector->AddItem(YCaptionRef(Text("x"), 0));
    selector->Place({0, 0}, size);
    window->LayoutWindow();
    return selector;
  }
  // The items come from the steps of the value, one for each. At the default width of 100, four
  // steps give cells 25 wide. No test deletes a value it passes here.
  YSelector* MakeLinked(SteppedValue* value, YSize size = {100, 20}) {
    auto* selector = new YSelector(window, Text("Selector"), value, true, true);
    selector->Place({0, 0}, size);
    window->LayoutWindow();
    return selector;
  }
  // The event goes straight to the selector, not through the window, and the handler's result is
  // returned.
  std::int32_t Key(YSelector& selector, std::int32_t type, std::int32_t key) {
    YInputEvent event = MakeInput(type, 0, 0, 0, key);
    return selector.OnEvent(&event);
  }
  std::int32_t Mouse(YSelector& selector, std::int32_t type, YPoint point) {
    YInputEvent event = MakeInput(type, point.x, point.y);
    return selector.OnEvent(&event);
  }

  LogControl* window = nullptr;
};

// Uneven widths leave no gap: edges at k * 100 / 3 fall on 0, 33, 66 and 100, so the last of three
// cells is one pixel wider. In the grid, seven items in three columns need three rows of 60 / 3 =
// 20. Four columns stay 10 wide even when two items fill only half of them.
TEST_F(SelectorTest, CellsTileTheFrameExactly) {
  struct Case {
    const char* name;
    bool grid;
    std::int32_t columns;
    std::int32_t count;
    YSize size;
    std::vector<std::string> cells;
  };
  const Case cases[] = {
      {"row of three", false, 1, 3, {100, 20}, {"0,0-32,19", "33,0-65,19", "66,0-99,19"}},
      {"one item", false, 1, 1, {7, 5}, {"0,0-6,4"}},
      {"grid 3 x 7", true, 3, 7, {90, 60},
       {"0,0-29,19", "30,0-59,19", "60,0-89,19", "0,20-29,39", "30,20-59,39", "60,20-89,39", "0,40-29,59"}},
      {"grid wider than its items", true, 4, 2, {40, 10}, {"0,0-9,9", "10,0-19,9"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    YSelector* selector = MakeSelector(c.count, c.size);
    selector->SetGridMode(c.grid);
    selector->SetColumns(c.columns);
    // The helper laid the items out as a single row, so the cells are computed again once the mode
    // and the columns are set.
    selector->UpdatePlacement();
    std::vector<std::string> cells;
    for (std::int32_t k = 0; k < selector->GetItemCount(); ++k) cells.push_back(RectText(selector->GetItem(k).rect));
    EXPECT_EQ(cells, c.cells);
    delete selector;
  }
}

TEST_F(SelectorTest, ColumnsBelowOneBecomeOne) {
  YSelector* selector = MakeSelector(3, {30, 30});
  selector->SetGridMode(true);
  selector->SetColumns(0);
  EXPECT_EQ(selector->GetColumns(), 1);
  selector->UpdatePlacement();
  // One column stacks the three items at the full width, each 30 / 3 = 10 high, so the third
  // starts at 20.
  EXPECT_EQ(RectText(selector->GetItem(2).rect), "0,20-29,29");
}

TEST_F(SelectorTest, ItemsAddedAfterThePlacementStayEmptyAndUnhittable) {
  YSelector* selector = MakeSelector(2, {100, 20});
  selector->AddItem();
  EXPECT_EQ(RectText(selector->GetItem(2).rect), "0,0--1,-1");
  EXPECT_EQ(selector->GetItem(2).caption.GetAlignment(), YCaption::kSingleLineCentred);
  // The two placed items still split the width at 50, so x = 90 hits item 1 and not the new item
  // 2.
  Mouse(*selector, YInputEvent::kMouseMove, {90, 5});
  EXPECT_EQ(selector->GetHoveredIndex(), 1);
}

TEST_F(SelectorTest, WithoutItemsItMeasuresSixteenHorizontallyScaledBothWays) {
  for (const double scale : {1.0, 2.0}) {
    SCOPED_TRACE(scale);
    TestStyle scaled(scale);
    desktop->SetDefaultStyle(&scaled);
    windows.clear();
    window = MakeWindow({100, 100});
    YSelector* selector = MakeSelector(0, {10, 10});
    // Starting at -1 shows that the call writes both results.
    std::int32_t width = -1, height = -1;
    selector->GetContentSize(width, height);
    EXPECT_EQ(width, std::int32_t(16 * scale));
    EXPECT_EQ(height, std::int32_t(16 * scale));
    // The scaled style lives for one iteration, so the windows are cleared and the fixture's style
    // is restored before it goes out of scope.
    windows.clear();
    desktop->SetDefaultStyle(&style);
  }
}

TEST_F(SelectorTest, ContentSizeFromTheLargestCaptionPlusTheMargin) {
  TextStyle text;
  ASSERT_TRUE(text.loaded);
  desktop->SetDefaultStyle(&text);
  windows.clear();
  window = MakeWindow({300, 100});
  YSelector* selector = MakeSelector(0, {10, 10});
  selector->AddItem(YCaptionRef(Text("a"), 0));
  selector->AddItem(YCaptionRef(Text("Wide item"), 0));
  selector->AddItem(YCaptionRef(Text("b"), 0));
  std::int32_t width = 0, height = 0;
  selector->GetContentSize(width, height);
  const YSize wide = text.font.GetTextExtent(Text("Wide item"));
  ASSERT_GT(wide.width, 0);
  // The widest caption sets the width of each cell, with 2 added per cell, so the two short
  // captions take as much room as the long one.
  EXPECT_EQ(width, 3 * (wide.width + 2));
  EXPECT_GT(height, 2);
  EXPECT_NE(selector->GetCustomGUIFlags(), 0x03);
  selector->SetGridMode(true);
  selector->SetColumns(2);
  std::int32_t gridWidth = 0, gridHeight = 0;
  selector->GetContentSize(gridWidth, gridHeight);
  // Three items in two columns fill two rows, so the width counts two cells and the height is
  // twice that of the single row.
  EXPECT_EQ(gridWidth, 2 * (wide.width + 2));
  EXPECT_EQ(gridHeight, 2 * height);
  EXPECT_EQ(selector->GetCustomGUIFlags(), 0x03);
  windows.clear();
  desktop->SetDefaultStyle(&style);
}

TEST_F(SelectorTest, ClicksAndKeysPostOneChangeEventPerRealChange) {
  YSelector* selector = MakeSelector(3, {90, 20});
  ChangeCounter changes(*selector);
  struct Step {
    const char* what;
    std::int32_t type;
    std::int32_t key;
    YPoint at;
    std::int32_t selected;
    std::int32_t events;
  };
  // The steps build on one another and the event counts are running totals. Cells are 30 wide, so
  // x = 80 hits item 2. The point {40, 25} lies in the column of item 1 but below the height of
  // 20, so the selection stays. Arrow keys stop at either end without wrapping or posting an
  // event.
  const Step steps[] = {
      {"click the selected item", YInputEvent::kLeftDown, 0, {5, 5}, 0, 0},
      {"click the last item", YInputEvent::kLeftDown, 0, {80, 5}, 2, 1},
      {"Right on the last item", YInputEvent::kKeyDown, virtual_keys::kRight, {}, 2, 1},
      {"Left", YInputEvent::kKeyDown, virtual_keys::kLeft, {}, 1, 2},
      {"Left", YInputEvent::kKeyDown, virtual_keys::kLeft, {}, 0, 3},
      {"Left on the first item", YInputEvent::kKeyDown, virtual_keys::kLeft, {}, 0, 3},
      {"click below every item", YInputEvent::kLeftDown, 0, {40, 25}, 0, 3},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    YInputEvent event = MakeInput(step.type, step.at.x, step.at.y, 0, step.key);
    // The result is 1 even when the selection does not change.
    EXPECT_EQ(selector->OnEvent(&event), 1);
    // The change is posted: its handlers run on the GUI tick, after the selection is stored.
    EXPECT_EQ(selector->GetSelectedIndex(), step.selected);
    DrainGuiQueue();
    EXPECT_EQ(changes.count, step.events);
  }
  EXPECT_EQ(Key(*selector, YInputEvent::kKeyUp, virtual_keys::kRight), 1);
  EXPECT_EQ(Key(*selector, YInputEvent::kKeyUp, virtual_keys::kLeft), 1);
}

TEST_F(SelectorTest, HoverFollowsTheMouseAndLeavesWithIt) {
  YSelector* selector = MakeSelector(2, {100, 20});
  Mouse(*selector, YInputEvent::kMouseMove, {60, 3});
  EXPECT_EQ(selector->GetHoveredIndex(), 1);
  Mouse(*selector, YInputEvent::kMouseMove, {60, 30});
  EXPECT_EQ(selector->GetHoveredIndex(), -1);
  // Hovering an item again first makes the -1 after the leave event a result of leaving, not a
  // remainder of the move outside.
  Mouse(*selector, YInputEvent::kMouseMove, {10, 3});
  EXPECT_EQ(selector->GetHoveredIndex(), 0);
  Mouse(*selector, YInputEvent::kMouseLeave, {});
  EXPECT_EQ(selector->GetHoveredIndex(), -1);
}

TEST_F(SelectorTest, LinkedValueStepsRoundHalfToEven) {
  struct Case {
    std::int32_t steps;
    double position;
    std::int32_t selected;
  };
  // The index is position * (steps - 1), with halves going to the even neighbour: 0.625 * 4 = 2.5
  // gives 2, 0.875 * 4 = 3.5 gives 4 and 0.125 * 4 = 0.5 gives 0. One step or none gives 0 at any
  // position.
  const Case cases[] = {{5, 0.5, 2}, {5, 0.625, 2}, {5, 0.875, 4}, {5, 0.125, 0}, {5, 1.0, 4}, {1, 0.7, 0}, {0, 0.7, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.steps << " steps at " << c.position);
    auto* value = new SteppedValue(c.steps);
    value->SetNormalized(c.position);
    YSelector* selector = new YSelector(window, Text("Selector"), value, true, true);
    EXPECT_EQ(selector->GetItemCount(), c.steps);
    EXPECT_EQ(selector->GetSelectedIndex(), c.selected);
    delete selector;
  }
}

TEST_F(SelectorTest, ItemsArePrivateCentredCopiesOfTheStepCaptions) {
  auto* value = new SteppedValue(3);
  YSelector* selector = MakeLinked(value);
  ASSERT_EQ(selector->GetItemCount(), 3);
  EXPECT_EQ(Narrow(selector->GetItem(1).caption.GetText()), "S1");
  EXPECT_EQ(selector->GetItem(1).caption.Get().ContentPlacement, 0);
  YCaptionRef given(Text("Given"), 0);
  selector->AddItem(given);
  // The caller's caption keeps its placement while the stored item has 0, so AddItem must adjust
  // its own copy and not the shared original.
  EXPECT_EQ(given.Get().ContentPlacement, YCaption::kFillRect);
  EXPECT_EQ(selector->GetItem(3).caption.Get().ContentPlacement, 0);
}

TEST_F(SelectorTest, ValueChangesReachTheSelectorWithoutAnEventAndSelectionsReachTheValue) {
  auto* value = new SteppedValue(4);
  YSelector* selector = MakeLinked(value);
  ChangeCounter changes(*selector);
  value->SetIndex(3);
  // The selector takes over the new index here, so the check of the selection comes after this
  // call.
  selector->Actualise();
  EXPECT_EQ(selector->GetSelectedIndex(), 3);
  // x = 30 falls in the second cell of 25 pixels. Index 1 of four steps is position 1 / 3, and the
  // value has it before the queue is drained.
  Mouse(*selector, YInputEvent::kLeftDown, {30, 5});
  EXPECT_EQ(selector->GetSelectedIndex(), 1);
  EXPECT_DOUBLE_EQ(value->GetNormalized(), 1.0 / 3.0);
  DrainGuiQueue();
  // The single event belongs to the click; the index set on the value added none.
  EXPECT_EQ(changes.count, 1);
  // A new value brings its own steps.
  selector->SetValue(new SteppedValue(2), true);
  EXPECT_EQ(selector->GetItemCount(), 2);
  EXPECT_EQ(Narrow(selector->GetItem(1).caption.GetText()), "S1");
}

TEST_F(SelectorTest, StateKeepsTheSelectedIndexClampedIntoTheItems) {
  struct Case {
    std::int32_t stored;
    std::int32_t selected;
  };
  // Four steps allow indices 0 to 3, so 9 loads as 3 and -4 as 0. The clamped index also reaches
  // the value, as index / 3, and is what gets saved again.
  for (const Case c : {Case{9, 3}, Case{-4, 0}, Case{2, 2}}) {
    SCOPED_TRACE(c.stored);
    auto* value = new SteppedValue(4);
    YSelector* selector = MakeLinked(value);
    ChangeCounter changes(*selector);
    YXMLItem node;
    YVariant stored;
    stored.SetInt32(c.stored);
    node.SetAttribute("selected", stored);
    selector->LoadState(node);
    EXPECT_EQ(selector->GetSelectedIndex(), c.selected);
    EXPECT_DOUBLE_EQ(value->GetNormalized(), c.selected / 3.0);
    // Loading must not post a change; draining first ensures that a posted one would be counted.
    DrainGuiQueue();
    EXPECT_EQ(changes.count, 0);
    YXMLItem saved;
    EXPECT_TRUE(selector->SaveState(saved));
    ASSERT_TRUE(saved.HasAttribute("selected"));
    // GetAttribute takes no name here and reads the attribute found by the HasAttribute call
    // before it, so the two calls must stay together in this order.
    EXPECT_EQ(saved.GetAttribute().AsInt32(), c.selected);
    delete selector;
  }
}

TEST_F(SelectorTest, StateWithoutAnIndexLoadsTheValue) {
  auto* value = new SteppedValue(4);
  YSelector* selector = MakeLinked(value);
  YXMLItem node;
  auto* stored = new SteppedValue(4);
  stored->SetIndex(2);
  // The node gets a "Value" sub-item and no "selected" attribute, so the index has to come from
  // the stored value: step 2 of four is position 2 / 3.
  stored->Store(YStoreContext{YStoreContext::kSaving, node.AddSubItem(Text("Value"))});
  delete stored;
  selector->LoadState(node);
  EXPECT_DOUBLE_EQ(value->GetNormalized(), 2.0 / 3.0);
  selector->Actualise();
  EXPECT_EQ(selector->GetSelectedIndex(), 2);
}

TEST_F(SelectorTest, DescriptionItemsBecomeCaptionsOfTheirTexts) {
  YSelector* selector = MakeSelector(0, {10, 10});
  YXMLItem node(Text("selector"));
  YVariant first;
  first.SetString(Text("First"));
  node.AddSubItem(Text("item"))->GetValue() = first;
  node.AddSubItem(Text("other"));
  node.AddSubItem(Text("ITEM"));
  selector->ReadDefinition(node);
  // Names match without regard to case, so "item" and "ITEM" count and "other" is skipped. An item
  // without a text still becomes an entry, with an empty caption.
  ASSERT_EQ(selector->GetItemCount(), 2);
  EXPECT_EQ(Narrow(selector->GetItem(0).caption.GetText()), "First");
  EXPECT_EQ(selector->GetItem(0).caption.GetAlignment(), 0x18);
  EXPECT_EQ(selector->GetItem(1).caption.GetText().GetLength(), 0);
}

TEST_F(SelectorTest, AnItemSourceReplacesTheItemsAndAnOwnedOneGoesWithItsReplacement) {
  std::int32_t alive = 0;
  {
    YSelector* selector = MakeSelector(5, {50, 10});
    auto* first = new CountingSource(3, &alive);
    selector->SetItemSource(first, true);
    EXPECT_EQ(selector->GetItemCount(), 3);
    EXPECT_EQ(Narrow(selector->GetItem(2).caption.GetText()), "C");
    CountingSource borrowed(2, &alive);
    selector->SetItemSource(&borrowed, false);
    // Replacing the owned first source destroyed it, which leaves only the borrowed one alive.
    EXPECT_EQ(alive, 1);
    EXPECT_EQ(selector->GetItemCount(), 2);
    selector->SetItemSource(new CountingSource(1, &alive), true);
    // The borrowed source survives its replacement, so it and the new owned one are alive.
    // Deleting the selector then takes the owned one, and the borrowed one ends with the block,
    // after the selector that used it.
    EXPECT_EQ(alive, 2);
    delete selector;
    EXPECT_EQ(alive, 1);
  }
  EXPECT_EQ(alive, 0);
}

TEST_F(SelectorTest, AnIndexWrittenByTheBindingIsShownWithoutAnEvent) {
  auto* value = new SteppedValue(4);
  YSelector* selector = MakeLinked(value);
  ChangeCounter changes(*selector);
  YSelectorControl& binding = *selector;
  ASSERT_NE(binding.Index, nullptr);
  // The binding writes through the base class: it sets the flag and the index, then calls Refresh.
  // That clamps 7 to the last item, 3, moves the value to 1.0 and clears the flag.
  binding.Changed = true;
  *binding.Index = 7;
  binding.Refresh();
  EXPECT_EQ(selector->GetSelectedIndex(), 3);
  EXPECT_DOUBLE_EQ(value->GetNormalized(), 1.0);
  EXPECT_FALSE(binding.Changed);
  DrainGuiQueue();
  EXPECT_EQ(changes.count, 0);
}

TEST(SelectorColors, GradientMiddleAndHoverColors) {
  struct Case {
    std::uint32_t highlight;
    std::int32_t amount;
    std::uint32_t middle;
  };
  // The largest channel moves by the amount and the others keep their ratio to it: 100 becomes
  // 140, 75 becomes 75 * 140 / 100 = 105, and a zero channel stays zero. Black has no ratio to
  // keep and turns grey. The direction changes between 0x7F, which gets lighter, and 0x80, which
  // gets darker; results stop at 0 and 255.
  const Case cases[] = {
      {0xFF000000u, 40, 0xFF282828u},  // black: grey 40
      {0x80FFFFFFu, 40, 0x80D7D7D7u},  // light: darker, alpha kept
      {0xFF644B00u, 40, 0xFF8C6900u},  // dark: lighter, 100 -> 140, 75 -> 105
      {0xFF800000u, 200, 0xFF000000u}, // darker than black is black
      {0xFF7F0000u, 200, 0xFFFF0000u}, // lighter than white is white
      {0xFF000000u, 300, 0xFFFFFFFFu},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.highlight << " by " << std::dec << c.amount);
    EXPECT_EQ(YSelector::GradientMiddleColor(c.highlight, c.amount), c.middle);
  }
  // Only the alpha changes, from 255 to 30, and a fully transparent colour stays transparent.
  EXPECT_EQ(YSelector::HoverColor(0xFF123456u), 0x1E123456u);
  EXPECT_EQ(YSelector::HoverColor(0x00123456u), 0x00123456u);
}

}  // namespace

}  // namespace selector_test
