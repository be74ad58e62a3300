#include <memory>

#include <gtest/gtest.h>

#include "gui/controls/standard/YRepeaterButton.h"
#include "gui/controls/standard/YScrollBar.h"
#include "gui/controls/standard/YSplitter.h"
#include "gui/controls/standard/YTabSet.h"
#include "gui/controls/standard/YZoomer.h"
#include "gui/drawing/drawer/YDrawer.h"
#include "gui/styles/StyleVocabulary.h"
#include "support/GoldenImages.h"
#include "support/StringPrinting.h"
#include "tests/gui/controls/standard/TextStyle.h"

// A scrolling tab set with its buttons, a 2 x 2 splitter with its crossing pressed and a zoomer
// with its four buttons, painted by the software drawer. Plain fills stand in for the looks, so
// the pictures show where each part lies; the tab set paints its captions itself.
namespace {

struct GoldenStyle : TextStyle {
  GoldenStyle() {
    metrics[YTabSet::kLeftSizeMetric] = 8;
    metrics[YTabSet::kRightSizeMetric] = 8;
    metrics[YTabSet::kOverlapMetric] = 2;
    metrics[YSplitter::kRowDividerMetric] = 4;
    metrics[YSplitter::kColumnDividerMetric] = 4;
  }
  bool PaintLook(YStyledControl& control, YDrawer& drawer) override {
    const YSize size = control.GetSize();
    const YRect rect{0, 0, size.width - 1, size.height - 1};
    switch (control.GetLookKind()) {
      case style::kLookTabSet:
      case style::kLookEmpty: break;
      case style::kLookNoBackground: break;
      case style::kLookHScrollBar:
      case style::kLookVScrollBar: drawer.FillRectangle(rect, 0xFF2C3644u, 1); break;
      case style::kLookButton: drawer.FillRectangle(rect, 0xFFB07840u, 1); break;
      default: drawer.FillRectangle(rect, 0xFF161C24u, 1); break;
    }
    return true;
  }
  bool PaintTab(YStyledControl&, YDrawer& drawer, const YRect& rect, bool selected) override {
    drawer.FillRectangle(rect, selected ? 0xFF4A6A8Au : 0xFF303C4Cu, 1);
    drawer.FillRectangle({rect.left, rect.top, rect.left, rect.bottom}, 0xFF8090A0u, 1);
    return true;
  }
  void PaintSplitterBar(YStyledControl&, YDrawer& drawer, const YRect& rect, std::int32_t kind, bool dragged) override {
    drawer.FillRectangle(rect, dragged ? 0xFFFFB040u : (kind == 2 ? 0xFF6080A0u : 0xFF80A060u), 1);
  }
};

struct PaneControlsGolden : ControlTest {
  void SetUp() override {
    ControlTest::SetUp();
    ASSERT_TRUE(golden.loaded);
    desktop->SetDefaultStyle(&golden);
  }
  void TearDown() override {
    desktop->SetDefaultStyle(&style);
    ControlTest::TearDown();
  }
  std::unique_ptr<YControl> Window(YSize size) {
    auto window = std::make_unique<YControl>(desktop, YString("Panes"));
    KeepHandPlaced(window.get());
    window->SetSize(size);
    if (!window->CreateNativeWindow({100, 100, 100 + size.width - 1, 100 + size.height - 1}, false)) return nullptr;
    return window;
  }
  // The control fills the window.
  void Expect(YControl& window, const char* name) {
    window.LayoutWindow();
    YControl* control = window.GetChildren().front();
    control->Place({0, 0}, window.GetSize());
    control->UpdatePlacementTree();
    window.ShowWindow();
    YBitmap shot;
    ASSERT_TRUE(system->TakeScreenshot(window, shot));
    GoldenImages::ExpectMatchesGolden(shot, name);
  }

  GoldenStyle golden;
};

TEST_F(PaneControlsGolden, AScrollingTabSetWithItsButtons) {
  std::unique_ptr<YControl> window = Window({220, 28});
  ASSERT_NE(window, nullptr);
  auto* tabs = new YTabSet(window.get(), YString("Tabs"), false);
  for (const char* text : {"Bands", "Dynamics", "Sidechain", "Output"}) tabs->AddTab(YCaptionRef(text, 0x18));
  // The test style has no icons: the buttons get a size of their own.
  tabs->GetLeftButton()->SetMinimalClientSize({14, 20});
  tabs->GetRightButton()->SetMinimalClientSize({14, 20});
  tabs->SelectTab(2, false);
  Expect(*window, "tab_set_scrolling");

}

TEST_F(PaneControlsGolden, ATwoByTwoSplitterWithAPressedDivider) {
  std::unique_ptr<YControl> window = Window({160, 100});
  ASSERT_NE(window, nullptr);
  auto* splitter = new YSplitter(window.get(), YString("Split"), true);
  splitter->SetGrid({2, 2});
  window->LayoutWindow();
  splitter->Place({0, 0}, window->GetSize());
  splitter->UpdatePlacementTree();
  // Press where the dividers cross.
  const YRect& client = splitter->GetClientRect();
  const std::int32_t x = client.left + std::int32_t(splitter->GetColumns()[0].Get()) + 3;
  const std::int32_t y = client.top + std::int32_t(splitter->GetRows()[0].Get()) + 3;
  YInputEvent press = MakeInput(YInputEvent::kLeftDown, splitter->GetWindowPosition().x + x,
                                splitter->GetWindowPosition().y + y);
  splitter->OnEvent(&press);
  ASSERT_EQ(splitter->GetDraggedColumn(), 0);
  Expect(*window, "splitter_pressed");
}

TEST_F(PaneControlsGolden, AZoomerWithItsButtons) {
  std::unique_ptr<YControl> window = Window({240, 20});
  ASSERT_NE(window, nullptr);
  auto* zoomer = new YZoomer(window.get(), YString("Zoom"), true, 20, 20000, 0x0F, 10);
  zoomer->SetRange(20, 20000, 5000, 4000, false);
  for (YButton* button : {zoomer->GetZoomDefaultButton(), zoomer->GetZoomOutButton(), zoomer->GetZoomInButton(),
                          zoomer->GetLockButton()})
  {
    // Shown with a face: the test style paints no icons.
    button->SetMinimalClientSize({18, 18});
    button->SetShowBackground(true);
  }
  zoomer->GetBar()->SetMinimalClientSize({0, 20});
  Expect(*window, "zoomer_buttons");

}

}  // namespace
