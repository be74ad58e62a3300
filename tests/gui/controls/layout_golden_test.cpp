/*
 * Lays out a window tree, paints it into a bitmap and compares the result with the stored golden
 * image "layout-basic".
 */
#include "support/GoldenImages.h"
#include "tests/gui/controls/LayoutBasicTree.h"

namespace {

class LayoutGoldenTest : public ControlTest {};

TEST_F(LayoutGoldenTest, ThreeLevelsOfRectanglesThroughTheSoftwareDrawer) {
  layout_basic::RectangleStyle rectangles;
  windows.push_back(std::make_unique<LogControl>(desktop, "W", &log));
  YControl* window = windows.back().get();
  window->SetStyle(&rectangles);
  layout_basic::Build(window);
  ASSERT_TRUE(window->CreateNativeWindow({0, 0, layout_basic::kWindowSize.width - 1, layout_basic::kWindowSize.height - 1}, false));
  window->LayoutWindow();
  ASSERT_EQ(window->GetSize(), layout_basic::kWindowSize);
  YBitmap back(layout_basic::kWindowSize);
  window->PaintWhole();
  window->PerformPaintDispatch(back);
  EXPECT_EQ(rectangles.windowPaints, 1);
  GoldenImages::ExpectMatchesGolden(back, "layout-basic");
  // The style is a local that dies before the fixture's windows do, so the window must let go of
  // it here.
  window->SetStyle(nullptr);
}

}  // namespace
