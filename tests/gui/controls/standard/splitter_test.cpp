#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "gui/controls/ControlTestSupport.h"
#include "gui/controls/standard/YSplitter.h"
#include "storage/tree/YXMLItem.h"

namespace {

constexpr std::int32_t kThickness = 4;
constexpr std::int32_t kZone = kThickness + 4;

// Dividers 4 px thick; records the dividers it is asked to paint.
class DividerStyle : public TestStyle {
 public:
  std::int32_t GetMetric(std::int32_t index) override {
    return index == YSplitter::kRowDividerMetric || index == YSplitter::kColumnDividerMetric ? kThickness : 0;
  }
  void PaintSplitterBar(YStyledControl&, YDrawer&, const YRect& rect, std::int32_t kind, bool dragged) override {
    painted.push_back(std::to_string(kind) + ":" + std::to_string(rect.left) + "," + std::to_string(rect.top) + "-" +
                      std::to_string(rect.right) + "," + std::to_string(rect.bottom) + (dragged ? " pressed" : ""));
  }
  std::vector<std::string> painted;
};

using Record = YSplitter::RatioRecord;

Record Make(double size, std::int32_t minimal = 1, bool flexible = true) {
  Record record;
  record.ratio = size;
  record.minimal = minimal;
  record.flexible = flexible ? 1 : 0;
  record.set = 0;
  return record;
}

TEST(SplitterDistribution, Table) {
  struct Row {
    const char* what;
    std::vector<Record> records;
    std::int32_t available;
    bool additive;
    std::vector<double> sizes;
  };
  const Row rows[] = {
      {"sizes that fill the room stay", {Make(100), Make(200)}, 300, false, {100, 200}},
      {"proportional growth", {Make(100), Make(200)}, 600, false, {200, 400}},
      {"proportional shrink", {Make(100), Make(200)}, 150, false, {50, 100}},
      {"nothing flexible shares evenly, the last taking the remainder",
       {Make(0, 1, false), Make(0, 1, false), Make(0, 1, false)},
       100,
       false,
       {33, 33, 34}},
      {"a fixed record keeps its minimum", {Make(500, 20, false), Make(100), Make(100)}, 220, false, {20, 100, 100}},
      {"the repair pass lifts a record below its minimum",
       {Make(10, 50), Make(290)},
       300,
       false,
       {50, 290.0 * 300.0 / 340.0 - 6.0}},
      {"no room: no repair", {Make(10, 50), Make(10, 50)}, 60, false, {30, 30}},
      {"additive growth", {Make(100), Make(200), Make(0, 20, false)}, 400, true, {140, 240, 20}},
      {"additive shrink", {Make(100), Make(200)}, 200, true, {50, 150}},
      {"a size that is no number counts as unset",
       {Make(std::numeric_limits<double>::quiet_NaN()), Make(100)},
       202,
       false,
       {2, 200}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::vector<Record> records = row.records;
    YSplitter::DistributeLength(records, row.available, row.additive);
    ASSERT_EQ(records.size(), row.sizes.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
      EXPECT_NEAR(records[i].Get(), row.sizes[i], 1e-9) << i;
      EXPECT_EQ(records[i].set, 1);
    }
  }
}

class SplitterTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    desktop->SetDefaultStyle(&dividers);
    window = MakeWindow({400, 300});
  }
  // Columns of layout ratios 100 and 200 and one row, 300 px plus one divider zone wide.
  YSplitter* MakeTwoColumns(std::int32_t secondMinimalWidth = 0) {
    auto* splitter = new YSplitter(window, YString::Literal("Split"), false);
    left = Add(splitter, "L", {0, 0}, {10, 10});
    right = Add(splitter, "R", {0, 0}, {10, 10});
    left->SetLayoutRatio(100, 100);
    right->SetLayoutRatio(200, 100);
    right->SetMinimalClientSize({secondMinimalWidth, 0});
    splitter->SetGrid({2, 1});
    splitter->SetCell({0, 0}, left);
    splitter->SetCell({1, 0}, right);
    splitter->Place({0, 0}, {300 + kZone, 100});
    window->ComputeMinimalSizes();
    splitter->Place({0, 0}, {300 + kZone, 100});
    splitter->UpdatePlacementTree();
    return splitter;
  }
  std::int32_t Press(std::int32_t type, std::int32_t x, std::int32_t y, std::uint8_t buttons = 0) {
    return Send(window, MakeInput(type, x, y, buttons));
  }

  DividerStyle dividers;
  LogControl* window = nullptr;
  LogControl* left = nullptr;
  LogControl* right = nullptr;
};

TEST_F(SplitterTest, ColumnsFollowTheirRatiosAndADividerDragWithinTheMinimum) {
  YSplitter* splitter = MakeTwoColumns(60);
  ASSERT_EQ(splitter->GetColumns()[1].minimal, 61);
  EXPECT_EQ(PlacedRect(left), "0,0 100x100");
  EXPECT_EQ(PlacedRect(right), "108,0 200x100");
  EXPECT_EQ(splitter->GetCursorShape({101, 50}), YSplitter::kCursorColumnDivider);
  EXPECT_NE(splitter->GetCursorShape({99, 50}), YSplitter::kCursorColumnDivider);

  EXPECT_EQ(Press(YInputEvent::kLeftDown, 101, 50), 1);
  EXPECT_EQ(splitter->GetDraggedColumn(), 0);
  EXPECT_EQ(splitter->GetDraggedRow(), -1);
  Press(YInputEvent::kMouseMove, 131, 50, YInputEvent::kLeftButton);
  EXPECT_EQ(PlacedRect(left), "0,0 130x100");
  EXPECT_EQ(PlacedRect(right), "138,0 170x100");
  // The cursor stays while the drag goes on, wherever the pointer is.
  EXPECT_EQ(splitter->GetCursorShape({20, 50}), YSplitter::kCursorColumnDivider);
  // Far right: the neighbour keeps its minimum (60 and 1).
  Press(YInputEvent::kMouseMove, 390, 50, YInputEvent::kLeftButton);
  EXPECT_DOUBLE_EQ(splitter->GetColumns()[0].Get(), 239);
  EXPECT_DOUBLE_EQ(splitter->GetColumns()[1].Get(), 61);
  // Far left: the dragged column keeps its own.
  Press(YInputEvent::kMouseMove, -50, 50, YInputEvent::kLeftButton);
  EXPECT_DOUBLE_EQ(splitter->GetColumns()[0].Get(), 1);
  EXPECT_DOUBLE_EQ(splitter->GetColumns()[1].Get(), 299);
  Press(YInputEvent::kLeftUp, 0, 50);
  EXPECT_EQ(splitter->GetDraggedColumn(), -1);
  // A move without a drag changes nothing.
  Press(YInputEvent::kMouseMove, 200, 50, YInputEvent::kLeftButton);
  EXPECT_DOUBLE_EQ(splitter->GetColumns()[0].Get(), 1);
}

TEST_F(SplitterTest, APressBetweenDividersIsConsumedWithoutADrag) {
  auto* splitter = new YSplitter(window, YString::Literal("Empty"), false);
  splitter->SetGrid({2, 2});
  splitter->Place({0, 0}, {100, 100});
  splitter->UpdatePlacementTree();
  EXPECT_EQ(Press(YInputEvent::kLeftDown, 5, 5), 1);
  EXPECT_EQ(splitter->GetDraggedColumn(), -1);
  EXPECT_EQ(splitter->GetDraggedRow(), -1);
}

TEST_F(SplitterTest, TwoByTwoPaintsItsDividersAndACrossingGrabsBoth) {
  auto* splitter = new YSplitter(window, YString::Literal("Grid"), true);
  splitter->SetGrid({2, 2});
  splitter->Place({0, 0}, {100 + kZone, 60 + kZone});
  splitter->UpdatePlacementTree();
  // Four empty cells of minimal 2 x 2 share 100 x 60 evenly.
  EXPECT_DOUBLE_EQ(splitter->GetColumns()[0].Get(), 50);
  EXPECT_DOUBLE_EQ(splitter->GetRows()[1].Get(), 30);
  EXPECT_EQ(splitter->GetCursorShape({52, 33}), YSplitter::kCursorBothDividers);
  EXPECT_EQ(splitter->GetCursorShape({20, 33}), YSplitter::kCursorRowDivider);
  Press(YInputEvent::kLeftDown, 52, 33);
  EXPECT_EQ(splitter->GetDraggedColumn(), 0);
  EXPECT_EQ(splitter->GetDraggedRow(), 0);

  dividers.painted.clear();
  window->RepaintNow();
  const std::vector<std::string> expected{"2:52,0-55,67 pressed", "1:0,32-107,35 pressed"};
  EXPECT_EQ(dividers.painted, expected);
}

TEST_F(SplitterTest, StateKeepsRowsAndColumnsUnderTheirKeysAndIgnoresBadSizes) {
  YSplitter* splitter = MakeTwoColumns();
  YXMLItem saved;
  ASSERT_TRUE(splitter->SaveState(saved));
  ASSERT_TRUE(saved.HasAttribute("row0"));
  ASSERT_TRUE(saved.HasAttribute("columns1"));
  EXPECT_DOUBLE_EQ(saved.GetAttribute().AsDouble(), 200);
  EXPECT_FALSE(saved.HasAttribute("rows0"));

  YVariant value;
  value.SetDouble(120);
  saved.SetAttribute("columns0", value);
  value.SetDouble(-5);
  saved.SetAttribute("row0", value);
  value.SetDouble(std::numeric_limits<double>::quiet_NaN());
  saved.SetAttribute("columns1", value);
  auto* other = new YSplitter(window, YString::Literal("Other"), false);
  other->SetGrid({2, 1});
  other->LoadState(saved);
  EXPECT_DOUBLE_EQ(other->GetColumns()[0].Get(), 120);
  EXPECT_DOUBLE_EQ(other->GetColumns()[1].Get(), 0);
  EXPECT_DOUBLE_EQ(other->GetRows()[0].Get(), 0);
}

TEST_F(SplitterTest, DescriptionCountsBelowOneBuildNoGridAndHugeOnesAreCut) {
  struct Row {
    std::int64_t columns;
    std::int64_t rows;
    std::int32_t wantColumns;
    std::int32_t wantRows;
  };
  const Row rows[] = {{-1, 1, 0, 0}, {0, 3, 0, 0}, {100000, 1, 256, 1}, {100000, 4000000000LL, 256, 256}, {3, 2, 3, 2}};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.columns) + " x " + std::to_string(row.rows));
    auto* splitter = new YSplitter(window, YString::Literal("Described"), false);
    YXMLItem node;
    YVariant value;
    value.SetInt64(row.columns);
    node.SetAttribute("columns", value);
    value.SetInt64(row.rows);
    node.SetAttribute("rows", value);
    value.SetInt32(1);
    node.SetAttribute("background", value);
    splitter->ReadDefinition(node);
    EXPECT_EQ(splitter->GetColumnCount(), row.wantColumns);
    EXPECT_EQ(splitter->GetRowCount(), row.wantRows);
    EXPECT_EQ(splitter->GetControlType(), style::kLookControl);
    delete splitter;
  }
}

TEST_F(SplitterTest, DescribedChildrenFillTheCellsRowByRow) {
  auto* splitter = new YSplitter(window, YString::Literal("Described"), false);
  std::vector<LogControl*> children;
  for (const char* label : {"A", "B", "C"}) children.push_back(Add(splitter, label, {0, 0}, {5, 5}));
  children[2]->SetLayoutRatio(7, 9);
  YXMLItem node;
  YVariant value;
  value.SetInt32(2);
  node.SetAttribute("columns", value);
  node.SetAttribute("rows", value);
  splitter->ReadDefinition(node);
  EXPECT_EQ(splitter->GetCell({1, 0}), children[1]);
  EXPECT_EQ(splitter->GetCell({0, 1}), children[2]);
  EXPECT_EQ(splitter->GetCell({1, 1}), nullptr);
  EXPECT_DOUBLE_EQ(splitter->GetRows()[1].Get(), 9);
  std::int32_t width = 0, height = 0;
  splitter->UpdatePlacement();
  splitter->GetContentSize(width, height);
  EXPECT_EQ(width, splitter->GetColumns()[0].minimal + splitter->GetColumns()[1].minimal + kZone);
}

}  // namespace
