#include "gui/controls/layouts/YCornerLayout.h"
#include "gui/controls/layouts/YGridLayout.h"
#include "gui/controls/layouts/YOccupyBorderLayout.h"
#include "storage/tree/YXMLItem.h"
#include "support/GoldenImages.h"
#include "support/Trees.h"
#include "tests/gui/controls/LayoutBasicTree.h"

namespace {

using layout_basic::ColouredControl;
using layout_basic::Leaf;

class LayoutGridGoldenTest : public ControlTest {};

// A 240 x 160 window: a border of 6 and 4 pixels, then a corner layout with two corner pieces and
// a line along the bottom and the right edge, and in what they leave a three-column grid whose
// controls span columns and rows, with a ratio column and a verticalfill row.
//   row 0: red (two rows high) | green, two columns wide
//   row 1:  (under red)        | pink | peach
//   row 2: light green, three columns wide, filling the height
void BuildGrid(YControl* window) {
  window->SetSize(layout_basic::kWindowSize);
  KeepHandPlaced(window);
  new YOccupyBorderLayout(window, 6, 4, 6, 4);
  auto* corners = new YCornerLayout(window);
  const auto corner = [&](YCornerLayout::Corner at, std::uint32_t colour) {
    auto* piece = new ColouredControl(window, colour, {14, 14});
    corners->SetCorner(at, *piece);
  };
  corner(YCornerLayout::kTopLeft, 0xFF404040);
  corner(YCornerLayout::kBottomRight, 0xFFC0C0C0);
  const auto edge = [&](YCornerLayout::Edge at, std::uint32_t colour, YSize content, YSize ratio) {
    auto* bar = new ColouredControl(window, colour, content);
    bar->SetLayoutRatio(ratio.width, ratio.height);
    corners->AddToEdge(at, *bar);
  };
  edge(YCornerLayout::kBottom, 0xFFE0C060, {0, 10}, {1, 0});
  edge(YCornerLayout::kRight, 0xFF60C0E0, {10, 0}, {0, 1});

  auto* grid = new YGridLayout(window, 3);
  YXMLItem definition("grid");
  definition.SetAttribute("verticalfill", Int32Value(1));
  grid->ReadDefinition(definition);
  const auto cell = [&](std::uint32_t colour, YSize content, YSize ratio, std::int32_t hspan, std::int32_t vspan) {
    ColouredControl* leaf = Leaf(window, *grid, colour, content, ratio);
    leaf->SetLayoutPlacement(16);
    if (hspan > 1) grid->SetSpan(*leaf, hspan, 1);
    if (vspan > 1) YGridLayout::SetVerticalSpan(*leaf, vspan);
  };
  cell(0xFFC04040, {40, 20}, {0, 0}, 1, 2);
  cell(0xFF40A040, {30, 20}, {1, 0}, 2, 1);
  // The first column's cell of the second row lies under the two-row control.
  grid->AdvanceCursor();
  cell(0xFFF0A0A0, {20, 16}, {1, 0}, 1, 1);
  cell(0xFFF0D0A0, {20, 16}, {0, 0}, 1, 1);
  cell(0xFFA0F0A0, {60, 10}, {0, 1}, 3, 1);
}

TEST_F(LayoutGridGoldenTest, AGridWithSpansInsideACornerLayoutAndABorder) {
  layout_basic::RectangleStyle rectangles;
  windows.push_back(std::make_unique<LogControl>(desktop, "W", &log));
  YControl* window = windows.back().get();
  window->SetStyle(&rectangles);
  BuildGrid(window);
  ASSERT_TRUE(window->CreateNativeWindow(
      {0, 0, layout_basic::kWindowSize.width - 1, layout_basic::kWindowSize.height - 1}, false));
  window->LayoutWindow();
  ASSERT_EQ(window->GetSize(), layout_basic::kWindowSize);
  YBitmap back(layout_basic::kWindowSize);
  window->PaintWhole();
  window->PerformPaintDispatch(back);
  GoldenImages::ExpectMatchesGolden(back, "layout-grid");
  window->SetStyle(nullptr);
}

}  // namespace
