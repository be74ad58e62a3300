#include <string>
#include <vector>

#include "gui/controls/layouts/YGridLayout.h"
#include "storage/tree/YXMLItem.h"
#include "tests/gui/controls/ControlTestSupport.h"
#include "tests/support/Trees.h"

namespace {

class GridLayoutTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    window = MakeWindow({400, 300}, false);
    owner = new YControl(window, YString("owner"));
  }
  // A control that fills its cell, so its rectangle shows the cell.
  YControl* Cell(YGridLayout& grid, YSize size, std::int32_t ratioX = 0, std::int32_t ratioY = 0) {
    auto* control = new YControl(owner, YString("c"));
    control->SetSize(size);
    control->SetMinimalSize(size);
    control->SetLayoutRatio(ratioX, ratioY);
    control->SetLayoutPlacement(16);
    grid.AddControl(*control);
    return control;
  }
  static void Read(YGridLayout& grid, YControl& control, const char* key, std::int32_t value) {
    YXMLItem node("c");
    node.SetAttribute(YString::Literal(key), Int32Value(value));
    grid.ReadControlDefinition(control, node);
  }
  LogControl* window = nullptr;
  YControl* owner = nullptr;
};

TEST_F(GridLayoutTest, CellsFillRowByRowAndSpansMoveTheCursor) {
  auto* grid = new YGridLayout(owner, 2);
  std::vector<YControl*> five;
  for (int i = 0; i < 5; ++i) five.push_back(Cell(*grid, {10, 10 + i}));
  EXPECT_EQ(grid->GetRowCount(), 3);
  EXPECT_EQ(grid->GetCell(2, 0), five[4]);
  EXPECT_EQ(grid->GetCell(2, 1), nullptr);
  YLayoutMeasure measure;
  grid->MeasureMinimal(*owner, measure);
  // The last row from the fifth control alone.
  EXPECT_EQ(grid->GetRowHeight(2), 14);
  EXPECT_EQ(measure.usedY, 11 + 13 + 14);

  auto* spanned = new YGridLayout(owner, 2);
  YControl* wide = Cell(*spanned, {10, 10});
  Read(*spanned, *wide, "hspan", 2);
  YControl* next = Cell(*spanned, {10, 10});
  EXPECT_EQ(spanned->GetCell(1, 0), next);
  EXPECT_EQ(YGridLayout::GetHorizontalSpan(*wide), 2);
  // Spans below 1 read as 1.
  Read(*spanned, *next, "hspan", -5);
  Read(*spanned, *next, "vspan", -5);
  EXPECT_EQ(YGridLayout::GetHorizontalSpan(*next), 1);
  EXPECT_EQ(YGridLayout::GetVerticalSpan(*next), 1);
}

TEST_F(GridLayoutTest, ColumnsShareByRatioAndSpanningControlsWidenThem) {
  // Ratios 1 and 2 over minimal widths 30 and 30: unit max(30 x 3 / 1, 30 x 3 / 2) = 90.
  auto* ratios = new YGridLayout(owner, 2);
  Cell(*ratios, {30, 10}, 1);
  Cell(*ratios, {30, 10}, 2);
  YLayoutMeasure measure;
  ratios->MeasureMinimal(*owner, measure);
  EXPECT_EQ(measure.needX, 90);

  // A 100-pixel control over fixed columns of 30 and 20 widens them to 55 and 45.
  YControl* owner2 = new YControl(window, YString("owner2"));
  owner = owner2;
  auto* grid = new YGridLayout(owner, 2);
  YControl* left = Cell(*grid, {30, 10});
  YControl* right = Cell(*grid, {20, 10});
  YControl* wide = Cell(*grid, {100, 10});
  Read(*grid, *wide, "hspan", 2);
  const YRect rest = grid->Arrange(*owner, {0, 0, 299, 199});
  EXPECT_EQ(PlacedRect(left), "0,0 55x10");
  EXPECT_EQ(PlacedRect(right), "55,0 45x10");
  EXPECT_EQ(PlacedRect(wide), "0,10 100x10");
  EXPECT_EQ(rest, (YRect{0, 20, 299, 199}));
}

TEST_F(GridLayoutTest, VerticalFillSharesTheHeightAndHiddenRowsTakeNothing) {
  auto* grid = new YGridLayout(owner, 1);
  YXMLItem definition("grid");
  definition.SetAttribute("verticalfill", Int32Value(1));
  grid->ReadDefinition(definition);
  YControl* first = Cell(*grid, {10, 5}, 0, 1);
  YControl* fixed = Cell(*grid, {10, 20});
  YControl* hidden = Cell(*grid, {10, 30});
  hidden->SetVisible(false);
  YControl* last = Cell(*grid, {10, 5}, 0, 1);
  grid->Arrange(*owner, {0, 0, 9, 99});
  EXPECT_EQ(PlacedRect(first), "0,0 10x40");
  EXPECT_EQ(PlacedRect(fixed), "0,40 10x20");
  EXPECT_EQ(PlacedRect(last), "0,60 10x40");
  EXPECT_EQ(grid->GetRowHeight(2), 0);
}

TEST_F(GridLayoutTest, HostileColumnCountsAreBounded) {
  struct Case {
    std::int32_t columns;
    std::int32_t expected;
  } cases[] = {{1000000000, YGridLayout::kMaxColumns}, {-3, 0}, {0, 0}, {3, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.columns);
    auto* grid = new YGridLayout(owner, 1);
    YXMLItem definition("grid");
    definition.SetAttribute("columns", Int32Value(c.columns));
    grid->ReadDefinition(definition);
    EXPECT_EQ(grid->GetColumnCount(), c.expected);
    YControl* control = Cell(*grid, {10, 10});
    YLayoutMeasure measure;
    grid->MeasureMinimal(*owner, measure);
    const YRect area{0, 0, 99, 99};
    if (c.expected == 0) {
      EXPECT_EQ(measure.usedY, 0);
      EXPECT_EQ(grid->Arrange(*owner, area), area);
    } else {
      EXPECT_EQ(grid->GetCell(0, 0), control);
      EXPECT_EQ(grid->Arrange(*owner, area).top, 10);
    }
  }
}

}  // namespace
