/*
 * Builds grids of controls in code, runs their measure and arrange passes directly and compares
 * row heights, measures and placed rectangles with worked numbers. An arrange leaves row heights
 * that the next pass reads, so the larger tests run several rounds on the same grid. The last test
 * needs no expected numbers: it changes two equal grids alike and demands the same text from the
 * one that may reuse earlier results and from the one that computes afresh. Rectangles include
 * their right and bottom edges, so 0,0,299,199 is 300 by 200 pixels.
 */
#include <functional>
#include <string>
#include <vector>

#include "gui/controls/base/YCollapseRef.h"
#include "gui/controls/base/YScopedFlag.h"

#include "gui/controls/layouts/YGridLayout.h"
#include "storage/tree/YXMLItem.h"
#include "tests/gui/controls/ControlTestSupport.h"
#include "tests/support/Trees.h"

namespace {

// Holds a window and the parent under which Cell creates its controls. A test that wants a second,
// independent grid points owner at a new control first.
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
    // Current and minimal size are set alike, so a cell measures the same whichever of the two a
    // pass reads.
    control->SetSize(size);
    control->SetMinimalSize(size);
    control->SetLayoutRatio(ratioX, ratioY);
    control->SetLayoutPlacement(16);
    grid.AddControl(*control);
    return control;
  }
  // Sets a single attribute by way of the grid's own reader, so the value passes through the same
  // limits as one from a stored definition.
  static void Read(YGridLayout& grid, YControl& control, const char* key, std::int32_t value) {
    YXMLItem node("c");
    node.SetAttribute(YString::Literal(key), Int32Value(value));
    grid.ReadControlDefinition(control, node);
  }
  LogControl* window = nullptr;
  YControl* owner = nullptr;
};

// A plastic control of 600 content pixels: the length across follows from the length given.
class PlasticCell : public YControl {
 public:
  using YControl::YControl;
  // A length of 50 gives 600 / 50 = 12. Zero and negative lengths give 0, which also avoids a
  // division by zero.
  std::int32_t ComputePlasticSize(std::int32_t, std::int32_t length) override { return length > 0 ? 600 / length : 0; }
};

// The first four kinds create a control; kSkip creates none and just moves the grid's cursor on,
// leaving an empty cell.
enum class CellKind { kPlain, kPlastic, kHidden, kCollapsed, kSkip };

// Describes one cell of the tables below. The tables fill it by position, so a new field belongs
// at the end; inserting one would shift the values of the existing rows.
struct CellSpec {
  YSize size;
  // Width and height hold the horizontal and vertical ratio; zero makes the cell fixed in that
  // direction.
  YSize ratio{};
  std::int32_t hspan = 1;
  std::int32_t vspan = 1;
  CellKind kind = CellKind::kPlain;
  YSize border{};
};

// The used height includes the layout space after every row that takes room: four rows of 10 with
// a space of 2 give 48, and the spare top is that last 2.
std::string MeasureText(const YLayoutMeasure& m) {
  return "used " + std::to_string(m.used.height) + " need " + std::to_string(m.need.width) + "x" +
         std::to_string(m.need.height) + " spare " + std::to_string(m.spare.top);
}

std::string RectText(const YRect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

TEST_F(GridLayoutTest, CellsFillRowByRowAndSpansMoveTheCursor) {
  auto* grid = new YGridLayout(owner, 2);
  std::vector<YControl*> five;
  // The heights run from 10 to 14, so the rows measure max(10, 11) = 11, max(12, 13) = 13 and 14.
  for (int i = 0; i < 5; ++i) five.push_back(Cell(*grid, {10, 10 + i}));
  EXPECT_EQ(grid->GetRowCount(), 3);
  EXPECT_EQ(grid->GetCell(2, 0), five[4]);
  EXPECT_EQ(grid->GetCell(2, 1), nullptr);
  YLayoutMeasure measure;
  grid->MeasureMinimal(*owner, measure);
  // The last row from the fifth control alone.
  EXPECT_EQ(grid->GetRowHeight(2), 14);
  EXPECT_EQ(measure.used.height, 11 + 13 + 14);

  auto* spanned = new YGridLayout(owner, 2);
  YControl* wide = Cell(*spanned, {10, 10});
  // The span is read after the control was added but before the next one is. It must still move
  // the cursor: the wide control takes both columns of row 0, so the next lands in row 1.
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
  // The columns get 30 and 60 of these 90 pixels, so the second exceeds its minimum to keep the
  // ratio of 1 to 2.
  EXPECT_EQ(measure.need.width, 90);

  // A 100-pixel control over fixed columns of 30 and 20 widens them to 55 and 45.
  YControl* owner2 = new YControl(window, YString("owner2"));
  // Cell creates its controls under owner, so switching it keeps the new grid's controls apart
  // from those of the ratio grid.
  owner = owner2;
  auto* grid = new YGridLayout(owner, 2);
  YControl* left = Cell(*grid, {30, 10});
  YControl* right = Cell(*grid, {20, 10});
  YControl* wide = Cell(*grid, {100, 10});
  Read(*grid, *wide, "hspan", 2);
  // The spanning control lacks 100 - 30 - 20 = 50 pixels, and each of the two fixed columns gets
  // half: 30 + 25 = 55 and 20 + 25 = 45.
  const YRect rest = grid->Arrange(*owner, {0, 0, 299, 199});
  EXPECT_EQ(PlacedRect(left), "0,0 55x10");
  EXPECT_EQ(PlacedRect(right), "55,0 45x10");
  EXPECT_EQ(PlacedRect(wide), "0,10 100x10");
  // The area left starts below the two rows of 10 and keeps its other three edges.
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
  // Of the 100 pixels the fixed row takes 20 and the hidden one nothing. The remaining 80 are
  // shared 1 to 1, so the last row starts at 40 + 20 = 60.
  grid->Arrange(*owner, {0, 0, 9, 99});
  EXPECT_EQ(PlacedRect(first), "0,0 10x40");
  EXPECT_EQ(PlacedRect(fixed), "0,40 10x20");
  EXPECT_EQ(PlacedRect(last), "0,60 10x40");
  EXPECT_EQ(grid->GetRowHeight(2), 0);
}

// Counts above the maximum are cut to it and negative ones become 0. Adding, measuring and
// arranging must then work with whatever count is left.
TEST_F(GridLayoutTest, HostileColumnCountsAreBounded) {
  struct Case {
    std::int32_t columns;
    std::int32_t expected;
  } cases[] = {{1000000000, YGridLayout::kMaxColumns}, {-3, 0}, {0, 0}, {3, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.columns);
    // Starts with one column, so each expected count must come from the definition read below.
    auto* grid = new YGridLayout(owner, 1);
    YXMLItem definition("grid");
    definition.SetAttribute("columns", Int32Value(c.columns));
    grid->ReadDefinition(definition);
    EXPECT_EQ(grid->GetColumnCount(), c.expected);
    YControl* control = Cell(*grid, {10, 10});
    YLayoutMeasure measure;
    grid->MeasureMinimal(*owner, measure);
    const YRect area{0, 0, 99, 99};
    // Without columns the added control takes no height and the whole area is handed back.
    // Otherwise its row of 10 moves the top of the area to 10.
    if (c.expected == 0) {
      EXPECT_EQ(measure.used.height, 0);
      EXPECT_EQ(grid->Arrange(*owner, area), area);
    } else {
      EXPECT_EQ(grid->GetCell(0, 0), control);
      EXPECT_EQ(grid->Arrange(*owner, area).top, 10);
    }
  }
}

// Whole grids through two rounds of measure and arrange, the minimal sizes measured first and the
// current ones second (each arrange reads the rows the pass before it left): the row heights, the
// measures, every placed rectangle and the area left, for each branch the passes take.
TEST_F(GridLayoutTest, WholeGridsKeepTheirPlacesOverTwoRounds) {
  using K = CellKind;
  // The expected text has one line per round: the measure with its row heights, the rectangles in
  // the order of the cells, the row heights after the arrange and the area left. Skipped cells
  // have no rectangle.
  struct Case {
    const char* name;
    std::int32_t columns;
    bool verticalFill;
    std::int32_t layoutSpace;
    std::vector<CellSpec> cells;
    YRect area;
    const char* expected;
  };
  // In the first case the columns start at 30, 20 and 15. The span of 90 over the first two lacks
  // 40 and widens them to 50 and 40; the span of 100 over all three then fits into 105 and changes
  // nothing. In the plastic case the first arrange gives columns of 50, hence heights of 600 / 50
  // = 12. The second gives 60 and 40, hence 10 and 15, and the row takes the taller.
  const Case cases[] = {
      {"fixed columns widened by spans of two and three", 3, false, 0,
       {{{30, 10}}, {{20, 12}}, {{10, 8}}, {{90, 10}, {}, 2}, {{15, 9}}, {{100, 14}, {}, 3}, {{5, 5}}, {{0, 0}}},
       {0, 0, 299, 199},
       "used 41 need 105x0 spare 0 rows 12 10 14 5 | "
       "0,0 50x12 50,0 40x12 90,0 15x12 0,12 90x10 90,12 15x10 0,22 105x14 0,36 50x5 50,36 40x5 | "
       "rows 12 10 14 5 rest 0,41,299,199\n"
       "used 41 need 105x0 spare 0 rows 12 10 14 5 | "
       "0,0 50x12 50,0 40x12 90,0 15x12 0,12 90x10 90,12 15x10 0,22 105x14 0,36 50x5 50,36 40x5 | "
       "rows 12 10 14 5 rest 0,41,299,199\n"},
      {"ratio columns under a spanning control with and without a ratio", 3, false, 2,
       {{{30, 10}, {1, 0}}, {{20, 10}, {2, 0}}, {{25, 10}},
        {{120, 10}, {}, 2}, {{10, 10}},
        {{40, 10}, {3, 0}, 3},
        {{10, 10}}, {{200, 10}, {1, 0}, 2}},
       {0, 0, 399, 199},
       "used 48 need 290x0 spare 2 rows 10 10 10 10 | "
       "0,0 222x10 224,0 149x10 375,0 25x10 0,12 373x10 375,12 25x10 0,24 400x10 0,36 222x10 224,36 176x10 | "
       "rows 10 10 10 10 rest 0,48,399,199\n"
       "used 48 need 695x0 spare 2 rows 10 10 10 10 | "
       "0,0 222x10 224,0 149x10 375,0 25x10 0,12 373x10 375,12 25x10 0,24 400x10 0,36 222x10 224,36 176x10 | "
       "rows 10 10 10 10 rest 0,48,399,199\n"},
      {"spans over empty columns, wider than the grid, of none", 4, false, 0,
       {{{0, 10}}, {{0, 10}}, {{0, 10}}, {{0, 10}},
        {{80, 10}, {}, 3}, {{12, 10}},
        {{60, 10}, {1, 0}, 9},
        {{14, 10}, {}, 0}, {{16, 10}}, {{18, 10}}, {{20, 10}}},
       {0, 0, 299, 199},
       "used 50 need 98x0 spare 0 rows 10 10 10 0 10 10 | "
       "0,0 232x10 232,0 24x10 256,0 26x10 282,0 18x10 0,10 282x10 282,10 18x10 0,20 300x10 232,30 24x10 "
       "256,30 26x10 282,30 18x10 0,40 232x10 | "
       "rows 10 10 10 0 10 10 rest 0,50,299,199\n"
       "used 50 need 300x0 spare 0 rows 10 10 10 0 10 10 | "
       "0,0 232x10 232,0 24x10 256,0 26x10 282,0 18x10 0,10 282x10 282,10 18x10 0,20 300x10 232,30 24x10 "
       "256,30 26x10 282,30 18x10 0,40 232x10 | "
       "rows 10 10 10 0 10 10 rest 0,50,299,199\n"},
      {"plastic rows and plastic controls in fixed rows", 2, false, 0,
       {{{10, 10}, {}, 1, 1, K::kPlastic}, {{12, 15}, {}, 1, 1, K::kPlastic},
        {{30, 20}}, {{10, 10}, {}, 1, 1, K::kPlastic},
        {{20, 6}, {}, 2, 1, K::kPlastic},
        {{40, 12}, {}, 2}},
       {0, 0, 199, 199},
       "used 72 need 60x0 spare 0 rows 20 20 20 12 | "
       "0,0 50x12 50,0 50x12 0,12 50x20 50,12 50x20 0,32 100x12 0,44 100x12 | "
       "rows 12 20 12 12 rest 0,56,199,199\n"
       "used 56 need 100x0 spare 0 rows 15 20 9 12 | "
       "0,0 60x15 60,0 40x15 0,15 60x20 60,15 40x20 0,35 100x10 0,45 100x12 | "
       "rows 15 20 10 12 rest 0,57,199,199\n"},
      {"hidden, collapsed and skipped cells", 3, false, 1,
       {{{30, 10}, {}, 1, 1, K::kHidden}, {{20, 10}}, {{10, 10}, {}, 1, 1, K::kCollapsed},
        {{0, 0}, {}, 1, 1, K::kSkip}, {{25, 30}, {}, 1, 1, K::kCollapsed}, {{15, 12}},
        {{50, 10}, {}, 2, 1, K::kHidden}, {{8, 8}}},
       {0, 0, 199, 199},
       "used 22 need 16x0 spare 1 rows 0 12 8 | "
       "0,0 0x0 0,0 0x0 0,0 0x0 0,0 0x12 1,0 15x12 0,0 50x10 1,13 15x8 | "
       "rows 0 12 8 rest 0,22,199,199\n"
       "used 22 need 16x0 spare 1 rows 0 12 8 | "
       "0,0 0x0 0,0 0x0 0,0 0x0 0,0 0x12 1,0 15x12 0,0 50x10 1,13 15x8 | "
       "rows 0 12 8 rest 0,22,199,199\n"},
      {"row spans under vertical fill", 2, true, 1,
       {{{20, 30}, {}, 1, 2}, {{10, 10}, {0, 1}},
        {{0, 0}, {}, 1, 1, K::kSkip}, {{10, 12}},
        {{30, 10}, {0, 2}, 1, 5}, {{10, 5}, {0, 1}}},
       {0, 0, 99, 149},
       "used 30 need 41x0 spare 1 rows 10 12 5 | "
       "0,0 30x81 31,0 10x68 31,69 10x12 0,82 30x68 31,82 10x68 | "
       "rows 68 12 68 rest 0,151,99,149\n"
       "used 151 need 41x0 spare 1 rows 68 12 68 | "
       "0,0 30x81 31,0 10x68 31,69 10x12 0,82 30x68 31,82 10x68 | "
       "rows 68 12 68 rest 0,151,99,149\n"},
      {"borders and a ratio spanning control wider than its ratio columns", 3, false, 0,
       {{{20, 10}, {1, 0}, 1, 1, K::kPlain, {2, 1}}, {{20, 10}, {0, 0}, 1, 1, K::kPlain, {3, 3}}, {{20, 10}, {1, 0}},
        {{150, 20}, {}, 3, 1, K::kPlain, {1, 2}},
        {{10, 10}}, {{90, 10}, {2, 0}, 2}},
       {0, 0, 249, 199},
       "used 50 need 154x0 spare 0 rows 16 24 10 | "
       "2,1 58x14 65,3 119x10 187,0 63x16 1,18 248x20 0,40 62x10 62,40 188x10 | "
       "rows 16 24 10 rest 0,50,249,199\n"
       "used 50 need 251x0 spare 0 rows 16 24 10 | "
       "2,1 58x14 65,3 119x10 187,0 63x16 1,18 248x20 0,40 62x10 62,40 188x10 | "
       "rows 16 24 10 rest 0,50,249,199\n"},
      {"a row of only a control spanning rows; plastic and tall controls beside fixed ones", 2, false, 0,
       {{{20, 10}, {}, 1, 2}, {{0, 0}, {}, 1, 1, K::kSkip},
        {{10, 8}}, {{12, 10}, {}, 1, 2, K::kPlastic},
        {{15, 6}, {}, 1, 1, K::kPlastic}, {{8, 8}},
        {{30, 9}, {}, 2, 1, K::kPlastic}},
       {0, 0, 199, 199},
       "used 24 need 150x0 spare 0 rows 0 8 8 8 | "
       "0,0 20x10 0,0 75x8 75,0 75x16 0,8 75x8 75,8 75x8 0,16 150x8 | "
       "rows 0 8 8 8 rest 0,24,199,199\n"
       "used 24 need 150x0 spare 0 rows 0 8 8 8 | "
       "0,0 20x10 0,0 75x8 75,0 75x16 0,8 75x8 75,8 75x8 0,16 150x8 | "
       "rows 0 8 8 8 rest 0,24,199,199\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A parent for each case lets every grid start at 0,0 and keeps the cells of earlier cases out
    // of it.
    YControl* gridOwner = new YControl(window, YString("grid"));
    owner = gridOwner;
    auto* grid = new YGridLayout(gridOwner, c.columns);
    YXMLItem definition("grid");
    definition.SetAttribute("verticalfill", Int32Value(c.verticalFill ? 1 : 0));
    definition.SetAttribute("layoutspace", Int32Value(c.layoutSpace));
    // The definition names no column count, so the one passed to the constructor stays.
    grid->ReadDefinition(definition);
    std::vector<YControl*> placed;
    for (const CellSpec& spec : c.cells) {
      if (spec.kind == K::kSkip) {
        // The skipped cell adds nothing to the placed list, so it leaves no trace in the text
        // except through the position of the cells after it.
        grid->AdvanceCursor();
        continue;
      }
      YControl* control = spec.kind == K::kPlastic ? new PlasticCell(gridOwner, YString("p"))
                                                   : new YControl(gridOwner, YString("c"));
      control->SetSize(spec.size);
      control->SetMinimalSize(spec.size);
      control->SetLayoutRatio(spec.ratio.width, spec.ratio.height);
      control->SetLayoutPlacement(16);
      control->SetLayoutBorder(spec.border);
      // The border counts on both sides of the control. In the border case a column of 62 and a
      // row of 16 with a border of 2,1 leave 62 - 4 = 58 by 16 - 2 = 14, placed at 2,1.
      control->ComputeBorder();
      if (spec.kind == K::kPlastic) control->SetFlag(flags::kPlastic, true);
      grid->AddControl(*control);
      // Spans are set after the control has joined the grid and before the next one does, since
      // they decide where that one goes. They are passed on unlimited, so the grid has to bound
      // them: a span of 9 in four columns ends up across the full 300 pixels.
      if (spec.hspan != 1) grid->SetSpan(*control, spec.hspan, 1);
      if (spec.vspan != 1) YGridLayout::SetVerticalSpan(*control, spec.vspan);
      if (spec.kind == K::kHidden) control->SetVisible(false);
      if (spec.kind == K::kCollapsed) {
        // The collapsed size is set first, so it is already there when the control collapses.
        control->SetCollapsedSize({spec.size.width / 2, 4});
        control->SetCollapsed(YCollapseRef::Value(true));
      }
      placed.push_back(control);
    }
    // All results of a case go into one string, so a failure shows both rounds whole instead of
    // the first wrong number.
    std::string text;
    for (int round = 0; round < 2; ++round) {
      YLayoutMeasure measure;
      if (round == 0) {
        grid->MeasureMinimal(*gridOwner, measure);
      } else {
        grid->MeasureCurrent(*gridOwner, measure);
      }
      text += MeasureText(measure) + " rows";
      for (std::int32_t r = 0; r < grid->GetRowCount(); ++r) text += " " + std::to_string(grid->GetRowHeight(r));
      // With vertical fill the area of 150 loses the fixed 12 and the two spaces between the rows,
      // and 136 / 2 = 68 goes to each ratio row. The space after the last row comes on top, so the
      // rest starts at 68 + 12 + 68 + 3 = 151, below the bottom edge of 149.
      const YRect rest = grid->Arrange(*gridOwner, c.area);
      text += " |";
      for (const YControl* control : placed) text += " " + PlacedRect(control);
      text += " | rows";
      for (std::int32_t r = 0; r < grid->GetRowCount(); ++r) text += " " + std::to_string(grid->GetRowHeight(r));
      text += " rest " + RectText(rest) + "\n";
    }
    EXPECT_EQ(text, c.expected);
  }
}

// The minimal getter through a call of its own: a grid measured by it answers no pass from the
// last one, so it shows what every pass computes afresh.
struct UnkeptMinimal final : YControlSizeGetter {
  // Each method passes on what the ordinary minimal getter answers, so the twins measure the same
  // sizes and a difference between them can come only from results the grid kept.
  std::int32_t Width(const YControl& c) const override { return Minimal().Width(c); }
  std::int32_t Height(const YControl& c) const override { return Minimal().Height(c); }
  YSize Size(const YControl& c) const override { return Minimal().Size(c); }
};

// Two equal grids, one measured as a window's pass does and one that keeps nothing; after each
// input of the layout changes once (and, for some, once more after the passes), in both, each pass
// of the first places every control as the second does, and measures and leaves the same.
TEST_F(GridLayoutTest, AfterAnyInputChangesAPassEqualsOneComputedAfresh) {
  // The passes are the test's own: no change lays the window out between them.
  const YScopedFlag notLaidOut(*window, flags::kLaidOut, false);
  // Holds one of the two grids with all that a change may touch. A change that adds or deletes a
  // cell must update the list here as well, since the passes and the clean-up walk it.
  struct Twin {
    YControl* owner;
    YGridLayout* grid;
    std::vector<YControl*> cells;
    // Outside the grid, in the last cell's collapse group.
    YControl* partner;
  };
  using Change = std::function<void(Twin&)>;
  struct Case {
    const char* name;
    Change change;
    YRect area{0, 0, 299, 199};
    // A second change for the cases that need one; it stays empty for the others and is tested as
    // such before use.
    Change then{};
  };
  // Returns a function that looks the cell up when it is called, because every case has new twins
  // and the same change runs on both.
  const auto cell = [](std::size_t index) { return [index](Twin& t) -> YControl& { return *t.cells[index]; }; };
  const auto first = cell(0), spanning = cell(3), last = cell(5);
  // Both sizes, so that the measure reads the new one also where it shrinks.
  const auto resize = [](YControl& control, YSize size) {
    control.SetSize(size);
    control.SetMinimalSize(size);
  };
  const YRect before{0, 0, 299, 199};
  // The cells stand in three columns: 0, 1 and 2 in the first row, 3 across two columns with 4
  // beside it, and 5 alone. Cell 1 is thus the tallest of its row with 12, cell 3 of the next with
  // 10 against 9, and cell 4 the widest of the last column with 15 against 10. Shrinking one of
  // these has to bring the next largest back.
  const Case cases[] = {
      {"nothing", [](Twin&) {}},
      {"a minimal size", [&](Twin& t) { first(t).SetMinimalSize({44, 17}); }},
      {"a size", [&](Twin& t) { last(t).SetSize({70, 30}); }},
      {"a layout ratio", [&](Twin& t) { first(t).SetLayoutRatio(0, 0); }},
      {"a placement in the cell", [&](Twin& t) { last(t).SetLayoutPlacement(0x02 | 0x08); }},
      {"a layout border", [&](Twin& t) {
         last(t).SetLayoutBorder({3, 2});
         last(t).ComputeBorder();
       }},
      {"hidden", [&](Twin& t) { spanning(t).SetVisible(false); }},
      {"collapsed", [&](Twin& t) { last(t).SetCollapsed(YCollapseRef::Value(true)); }},
      {"collapsed with a control of another parent", [](Twin& t) { t.partner->SetCollapsed(YCollapseRef::Value(true)); }},
      {"a column span", [&](Twin& t) { t.grid->SetSpan(spanning(t), 1, 0); }},
      {"a row span", [&](Twin& t) { YGridLayout::SetVerticalSpan(first(t), 2); }},
      {"its aspect kept", [&](Twin& t) {
         last(t).SetFlag(flags::kKeepRatioX, true);
         last(t).SetFlag(flags::kKeepRatioY, true);
       }},
      {"moved by hand", [&](Twin& t) { last(t).Place({1, 1}, {5, 5}); }},
      {"a control added", [](Twin& t) {
         auto* added = new YControl(t.owner, YString("added"));
         added->SetSize({33, 21});
         added->SetMinimalSize({33, 21});
         t.grid->AddControl(*added);
         // Listed, so that the new cell's place is compared too.
         t.cells.push_back(added);
       }},
      {"a control removed", [](Twin& t) {
         // Deleted while the grid still lists it, so the grid has to drop it by itself. The
         // pointer is erased at once, since the next pass reads every control in the list.
         delete t.cells[1];
         t.cells.erase(t.cells.begin() + 1);
       }},
      {"the layout space", [](Twin& t) { t.grid->SetLayoutSpace(4); }},
      {"the owner scrolled", [](Twin& t) { t.owner->SetScrollOffset({-6, -4}); }},
      {"the area", [](Twin&) {}, {2, 3, 249, 99}},
      {"a cell grown, then shrunk back", [&](Twin& t) { resize(*t.cells[1], {60, 12}); }, before,
       [&](Twin& t) { resize(*t.cells[1], {20, 12}); }},
      {"the widest of a column shrunk", [&](Twin& t) { resize(*t.cells[4], {5, 9}); }},
      {"the tallest of a row shrunk", [&](Twin& t) { resize(spanning(t), {90, 5}); }},
      // The first cell fills its cell: as tall as the row, it keeps the row's height.
      {"the tallest of a row shrunk beside a cell filling its own", [&](Twin& t) { resize(*t.cells[1], {20, 6}); }},
      {"a row grown", [&](Twin& t) { resize(last(t), {40, 30}); }},
      {"a spanning cell widened, then narrowed", [&](Twin& t) { resize(spanning(t), {300, 10}); }, before,
       [&](Twin& t) { resize(spanning(t), {30, 10}); }},
      // The other layout is told of the cell's changes from then on.
      {"a cell attached to another layout too, then changed",
       [](Twin& t) { (new YLayout(t.owner))->AttachControl(*t.cells[4]); }, before,
       [&](Twin& t) { resize(*t.cells[4], {50, 20}); }},
      {"a cell's child changed", [&](Twin& t) {
         // The child is no cell of the grid; its size matters to the grid only through the first
         // cell, its parent.
         auto* child = new YControl(&first(t), YString("child"));
         child->SetMinimalSize({70, 70});
       }},
      {"more cells changed than a pass follows", [](Twin& t) {
         // A hundred changes go round the six cells, with widths from 10 to 16 and heights from 8
         // to 12, so every cell changes many times between two passes.
         for (std::size_t k = 0; k < 100; ++k) {
           const auto step = static_cast<std::int32_t>(k);
           t.cells[k % t.cells.size()]->SetMinimalSize({10 + step % 7, 8 + step % 5});
         }
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Twin twins[2];
    for (Twin& t : twins) {
      t.owner = new YControl(window, YString("grid"));
      t.grid = new YGridLayout(t.owner, 3);
      const CellSpec specs[] = {{{30, 10}, {1, 0}}, {{20, 12}}, {{10, 8}}, {{90, 10}, {}, 2}, {{15, 9}}, {{40, 14}}};
      for (const CellSpec& spec : specs) {
        auto* control = new YControl(t.owner, YString("c"));
        control->SetSize(spec.size);
        control->SetMinimalSize(spec.size);
        control->SetLayoutRatio(spec.ratio.width, spec.ratio.height);
        // The one cell with a ratio fills its cell; the others get a placement of 0.
        control->SetLayoutPlacement(spec.ratio.width != 0 ? 16 : 0);
        t.grid->AddControl(*control);
        if (spec.hspan != 1) t.grid->SetSpan(*control, spec.hspan, 1);
        t.cells.push_back(control);
      }
      // Set on both twins in every case, so that the collapse cases have a size to fall back to.
      t.cells.back()->SetCollapsedSize({9, 4});
      t.partner = new YControl(window, YString("partner"));
      // Collapsing the partner, a child of the window, must reach the last cell and through it a
      // grid that doesn't know the partner.
      t.cells.back()->JoinCollapseGroup(*t.partner);
    }
    const UnkeptMinimal unkept;
    // One measure and one arrange, written out as text. The twins differ only in the getter; area
    // and order are the same for both.
    const auto pass = [&](Twin& t, bool keeps, const YRect& area) {
      YLayoutMeasure measure;
      if (keeps) {
        t.grid->MeasureMinimal(*t.owner, measure);
      } else {
        t.grid->Measure(*t.owner, measure, unkept);
      }
      std::string text = MeasureText(measure) + " |";
      const YRect rest = t.grid->Arrange(*t.owner, area);
      for (const YControl* control : t.cells) {
        // The window position is added because scrolling the owner can move a cell on the screen
        // while its place in the owner stays the same.
        const YPoint at = control->GetWindowPosition();
        text += " " + PlacedRect(control) + " @" + std::to_string(at.x) + "," + std::to_string(at.y);
      }
      return text + " | rows " + std::to_string(t.grid->GetRowCount()) + " rest " + RectText(rest);
    };
    // These rounds come before the change, so that the first grid has earlier results it could
    // wrongly reuse afterwards. They also show that the twins start out equal.
    for (int round = 0; round < 3; ++round) EXPECT_EQ(pass(twins[0], true, before), pass(twins[1], false, before));
    for (Twin& t : twins) c.change(t);
    // The first round meets the change; the later ones show that the results kept from it are
    // right as well, including row heights left by the arrange before.
    for (int round = 0; round < 3; ++round) {
      SCOPED_TRACE(round);
      EXPECT_EQ(pass(twins[0], true, c.area), pass(twins[1], false, c.area));
    }
    // The second change starts from a grid that has settled on the first, as when a cell grows and
    // then shrinks back: the grid must not hold on to the larger size.
    if (c.then) {
      for (Twin& t : twins) c.then(t);
      for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round + 3);
        EXPECT_EQ(pass(twins[0], true, c.area), pass(twins[1], false, c.area));
      }
    }
    // A cell another layout took goes back to the grid, which still lists it, before it is deleted.
    for (Twin& t : twins) {
      for (YControl* control : t.cells) {
        // Cells that the grid still places are left alone; the rest are detached from their
        // present layout before the grid takes them back.
        if (control->GetPlacingLayout() == t.grid) continue;
        control->GetPlacingLayout()->DetachControl(*control);
        t.grid->AttachControl(*control);
      }
    }
  }
}

}  // namespace
