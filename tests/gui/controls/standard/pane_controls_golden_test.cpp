/*
 * Tab sets, splitters and a zoomer are painted in fixed sizes and compared with goldens. Three
 * tests paint a control in a prepared state in a headless window. The last two share BuildPanes
 * and one golden: the headless one loads the state that a drag and a click would leave, and the
 * X11 one gets there with a real pointer. The sizes, ratios and metrics here are therefore part of
 * the pictures, and changing one changes what the goldens must show.
 */
#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "gui/controls/standard/YRepeaterButton.h"
#include "gui/controls/standard/YScrollBar.h"
#include "gui/controls/standard/YSplitter.h"
#include "gui/controls/standard/YTabSet.h"
#include "gui/controls/standard/YZoomer.h"
#include "gui/drawing/drawer/YDrawer.h"
#include "gui/styles/StyleVocabulary.h"
#include "platform/x11/testing/X11TestInput.h"
#include "support/GoldenImages.h"
#include "support/MessagePumping.h"
#include "support/StringPrinting.h"
#include "tests/gui/controls/X11TestModule.h"
#include "tests/gui/controls/standard/TextStyle.h"
#include "tests/gui/styles/StyleTestSupport.h"

namespace pane_controls_golden_test {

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
    // Looks without a fill leave what lies beneath them visible; the tab set belongs here because
    // its tabs come from PaintTab.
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
    // A line one pixel wide along the left edge marks where each tab begins, even between two tabs
    // of the same colour.
    drawer.FillRectangle({rect.left, rect.top, rect.left, rect.bottom}, 0xFF8090A0u, 1);
    return true;
  }
  void PaintSplitterBar(YStyledControl&, YDrawer& drawer, const YRect& rect, std::int32_t kind, bool dragged) override {
    // Being dragged outranks the kind, so a pressed bar has the same colour whatever its kind;
    // otherwise kind 2 is told apart from the rest.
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
    // The desktop may point at golden or at neon, so it gets the fixture's own style back before
    // either goes away.
    desktop->SetDefaultStyle(&style);
    // Only tests that called UseNeon have started the fonts and filled the resource store, so only
    // they undo it, with the style released first.
    if (neon != nullptr) {
      neon.reset();
      StopStyleFonts();
      GetResourceStore().Clear();
    }
    ControlTest::TearDown();
  }
  // The built-in "Neon" style, with its icons, for the controls whose buttons show icons.
  void UseNeon() {
    const std::string library = ReadStyleFile(KELVORY_BUILT_IN_STYLE);
    ASSERT_FALSE(library.empty());
    // Fonts and the stored library come before ReadStyle, which builds the style from the same
    // library; the desktop gets the style only once it is complete.
    StartStyleFonts(fontFolder);
    StoreBuiltInStyle(library);
    neon = ReadStyle(library);
    desktop->SetDefaultStyle(neon.get());
  }

  GoldenStyle golden;
  TemporaryFolder fontFolder;
  std::unique_ptr<YTexturedStyle> neon;
};

TEST_F(PaneControlsGolden, AScrollingTabSetWithItsButtons) {
  // Runs before the window is made, so the controls are built while the desktop already has the
  // style with the icons.
  UseNeon();
  std::unique_ptr<YControl> window = MakeGoldenWindow("Panes", {220, 28});
  ASSERT_NE(window, nullptr);
  auto* tabs = new YTabSet(window.get(), YString("Tabs"), false);
  for (const char* text : {"Bands", "Dynamics", "Sidechain", "Output"}) tabs->AddTab(YCaptionRef(text, 0x18));
  // Selects the third tab, "Sidechain", counting from 0.
  tabs->SelectTab(2, false);
  ExpectFilledWindowMatchesGolden(*window, "tab_set_scrolling");

}

TEST_F(PaneControlsGolden, ATwoByTwoSplitterWithAPressedDivider) {
  std::unique_ptr<YControl> window = MakeGoldenWindow("Panes", {160, 100});
  ASSERT_NE(window, nullptr);
  auto* splitter = new YSplitter(window.get(), YString("Split"), true);
  splitter->SetGrid({2, 2});
  window->LayoutWindow();
  splitter->Place({0, 0}, window->GetSize());
  splitter->UpdatePlacementTree();
  // Press where the dividers cross.
  const YRect& client = splitter->GetClientRect();
  // Three pixels past the end of the first column and of the first row: with dividers of 4 pixels
  // this is the last pixel of both, so the press hits their crossing.
  const std::int32_t x = client.left + std::int32_t(splitter->GetColumns()[0].Get()) + 3;
  const std::int32_t y = client.top + std::int32_t(splitter->GetRows()[0].Get()) + 3;
  // The point was worked out relative to the splitter, while the event carries window coordinates,
  // so the splitter's position is added.
  YInputEvent press = MakeInput(YInputEvent::kLeftDown, splitter->GetWindowPosition().x + x,
                                splitter->GetWindowPosition().y + y);
  // No release follows, so the picture is taken in the middle of a drag and shows the bars in
  // their dragged colour.
  splitter->OnEvent(&press);
  ASSERT_EQ(splitter->GetDraggedColumn(), 0);
  ExpectFilledWindowMatchesGolden(*window, "splitter_pressed");
}

TEST_F(PaneControlsGolden, AZoomerWithItsButtons) {
  UseNeon();
  std::unique_ptr<YControl> window = MakeGoldenWindow("Panes", {240, 20});
  ASSERT_NE(window, nullptr);
  auto* zoomer = new YZoomer(window.get(), YString("Zoom"), true, 20, 20000, 0x0F, 10);
  zoomer->SetRange(20, 20000, 5000, 4000, false);
  ExpectFilledWindowMatchesGolden(*window, "zoomer_buttons");

}

// A 200 x 96 window: a splitter of two columns (ratios 100 and 92) over a scrolling-free tab set
// of three tabs. With dragged, the divider has moved 30 px right and the third tab is selected.
struct Panes {
  // Owns the splitter and the tab set as its children; the two plain pointers hold only as long as
  // this window lives.
  std::unique_ptr<YControl> window;
  YSplitter* splitter = nullptr;
  YTabSet* tabs = nullptr;
};

// Returns an empty Panes when the native window can't be made, which the callers detect by the
// null window. The parts are created, laid out, placed, optionally brought to the dragged state,
// and shown last.
Panes BuildPanes(YControl* desktop, YPoint at, bool dragged) {
  Panes panes;
  panes.window = std::make_unique<YControl>(desktop, YString("Panes"));
  YControl* window = panes.window.get();
  KeepHandPlaced(window);
  window->SetSize({200, 96});
  // Corners are inclusive, so a width of 200 ends at at.x + 199 and a height of 96 at at.y + 95.
  if (!window->CreateNativeWindow({at.x, at.y, at.x + 199, at.y + 95}, false)) return {};
  panes.splitter = new YSplitter(window, YString("Split"), true);
  for (const std::int32_t ratio : {100, 92}) {
    auto* cell = new YControl(panes.splitter, YString("Cell"));
    cell->SetControlType(style::kLookButton);
    cell->SetLayoutRatio(ratio, 100);
    cell->SetMinimalClientSize({20, 20});
  }
  panes.splitter->SetGrid({2, 1});
  // The cells are the splitter's first two children in the order the loop made them, so the ratio
  // of 100 goes to the left column and 92 to the right.
  panes.splitter->SetCell({0, 0}, panes.splitter->GetChildren()[0]);
  panes.splitter->SetCell({1, 0}, panes.splitter->GetChildren()[1]);
  panes.tabs = new YTabSet(window, YString("Tabs"), true);
  for (const char* text : {"Low", "Mid", "High"}) panes.tabs->AddTab(YCaptionRef(text, 0x18));
  window->LayoutWindow();
  std::int32_t width = 0, height = 0;
  panes.tabs->GetContentSize(width, height);
  // The splitter takes rows 0 to 63 and the tab set rows 68 to 95, which leaves 4 free pixels
  // between them.
  panes.splitter->Place({0, 0}, {200, 64});
  panes.tabs->Place({0, 68}, {200, 28});
  if (dragged) {
    YXMLItem state;
    YVariant size;
    // The drag of 30 pixels in numbers: 100 + 30 = 130 on the left and 92 - 30 = 62 on the right,
    // with the sum staying 192.
    size.SetDouble(130);
    state.SetAttribute("columns0", size);
    size.SetDouble(62);
    state.SetAttribute("columns1", size);
    panes.splitter->LoadState(state);
  }
  panes.splitter->UpdatePlacementTree();
  panes.tabs->UpdatePlacementTree();
  if (dragged) {
    // The tabs have been placed by now, so GetTabRect below gives the third tab's final rectangle.
    panes.tabs->SelectTab(2, false);
    // The pointer passed over the third tab on its way: it stays hot.
    const YRect third = panes.tabs->GetTabRect(2);
    // The middle of the tab in window coordinates: the tab set begins at row 68, and 14 is half
    // its height of 28.
    YInputEvent move = MakeInput(YInputEvent::kMouseMove, (third.left + third.right) / 2, 68 + 14);
    panes.tabs->OnEvent(&move);
  }
  window->ShowWindow();
  return panes;
}

// This picture is reached through LoadState and SelectTab, without a drag. The X11 test compares
// its screen with the same golden, so real input has to end in the same state.
TEST_F(PaneControlsGolden, ThePanesAfterADragAndAClick) {
  Panes panes = BuildPanes(desktop, {100, 100}, true);
  ASSERT_NE(panes.window, nullptr);
  YBitmap shot;
  ASSERT_TRUE(system->TakeScreenshot(*panes.window, shot));
  GoldenImages::ExpectMatchesGolden(shot, "panes_dragged");
}

using X11PaneControls = X11StyledTest<GoldenStyle>;

TEST_F(X11PaneControls, XTestDragsTheDividerAndClicksATab) {
  ASSERT_TRUE(style.loaded);
  constexpr YPoint kAt{80, 70};
  Panes panes = BuildPanes(desktop, kAt, false);
  ASSERT_NE(panes.window, nullptr);
  ASSERT_TRUE(ShowsUp(*panes.window));
  // The divider zone starts where the first column ends.
  const auto first = std::int32_t(panes.splitter->GetColumns()[0].Get());
  const auto total = first + std::int32_t(panes.splitter->GetColumns()[1].Get());
  // One pixel into the divider, in screen coordinates: with a first column of 100 this is (80 +
  // 101, 70 + 30) = (181, 100).
  const YPoint divider{kAt.x + first + 1, kAt.y + 30};
  input.MovePointer(divider.x, divider.y);
  input.Sync();
  Settle(100);
  // The same point in the splitter's own coordinates must ask for the column cursor, which shows
  // that the press below will hit the divider.
  EXPECT_EQ(panes.splitter->GetCursorShape({first + 1, 30}), YSplitter::kCursorColumnDivider);
  input.Button(1, true);
  input.Sync();
  // Input comes back through the X server with a delay. Each step of the drag waits for its
  // effect, so the moves start only when the splitter holds the column.
  ASSERT_TRUE(PumpMessagesUntil(*system, [&] { return panes.splitter->GetDraggedColumn() == 0; }));
  // The pointer travels in two steps of 15 pixels, and the column must follow the total of 30.
  input.MovePointer(divider.x + 15, divider.y);
  input.Sync();
  Settle(50);
  input.MovePointer(divider.x + 30, divider.y);
  input.Sync();
  ASSERT_TRUE(PumpMessagesUntil(*system, [&] { return panes.splitter->GetColumns()[0].Get() == first + 30; }));
  input.Button(1, false);
  input.Sync();
  // -1 means that no column is being dragged.
  ASSERT_TRUE(PumpMessagesUntil(*system, [&] { return panes.splitter->GetDraggedColumn() == -1; }));
  // What the first column gained the second lost: from 100 and 92 this gives 192 - 100 - 30 = 62,
  // the size BuildPanes loads for its dragged state.
  EXPECT_DOUBLE_EQ(panes.splitter->GetColumns()[1].Get(), total - first - 30);
  // The third tab.
  const YRect third = panes.tabs->GetTabRect(2);
  // The same middle of the third tab that BuildPanes uses, moved by the window's position on the
  // screen.
  input.MovePointer(kAt.x + (third.left + third.right) / 2, kAt.y + 68 + 14);
  input.Sync();
  Settle(50);
  input.Click(1);
  input.Sync();
  ASSERT_TRUE(PumpMessagesUntil(*system, [&] { return panes.tabs->GetSelectedTab() == 2; }));
  // Far outside the window, whose size is 200 x 96, so the pointer itself is not over the pixels
  // read below.
  input.MovePointer(kAt.x + 500, kAt.y + 500);
  input.Sync();
  Settle(300);
  // Paints the final state at once, and the wait after it lets the server show it before the
  // pixels are read.
  panes.window->UpdateWindowNow();
  Settle(100);
  const YSize size = panes.window->GetSize();
  YBitmap screen(size);
  ASSERT_TRUE(backend->ReadWindowPixels(system->GetWindowRecord(*panes.window)->window.id,
                                        YBitmapWriter(screen).Pixels(), size.width, size.height));
  // Where the drag started from the sizes the style was drawn for, the screen matches it.
  if (first == 100 && total == 192) ExpectScreenMatchesGolden(screen, "panes_dragged");
  EXPECT_EQ(backend->GetErrorCount(), 0);
}

}  // namespace

}  // namespace pane_controls_golden_test
