/*
 * Both tests show the viewer that BuildViewer makes and hold the result against one golden, so a
 * headless screenshot and pixels read back from an X server must agree with the same picture. The
 * headless test hands a wheel event straight to the viewer's window, while the X11 test lets the
 * server produce it from a mouse button. In either case the vertical bar must stand exactly one
 * line step down before the picture is taken.
 */
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gui/controls/standard/YInformationViewer.h"
#include "gui/controls/standard/YScrollBar.h"
#include "gui/controls/standard/YTextViewer.h"
#include "gui/drawing/drawer/YDrawer.h"
#include "gui/styles/StyleVocabulary.h"
#include "platform/x11/testing/X11TestInput.h"
#include "support/GoldenImages.h"
#include "support/MessagePumping.h"
#include "tests/gui/controls/X11TestModule.h"
#include "tests/gui/controls/standard/TextStyle.h"

namespace information_viewer_golden_test {

// An information viewer with a text taller than half the work area, so that it scrolls, moved
// down one wheel notch: the software drawer's golden, and the same window in a real X11 window
// scrolled by the wheel.
namespace {

// Plain fills stand in for the looks of the window, the bar and the button.
struct GoldenStyle : TextStyle {
  GoldenStyle() : TextStyle(1.0) { colors[0] = 0xFFE0E8F0u; }
  bool PaintLook(YStyledControl& control, YDrawer& drawer) override {
    const YSize size = control.GetSize();
    // Corners are inclusive: a control 10 pixels wide fills columns 0 to 9, hence the minus one.
    const YRect rect{0, 0, size.width - 1, size.height - 1};
    switch (control.GetLookKind()) {
      case style::kLookNoBackground:
      case style::kLookEmpty:
      case style::kLookStatic: break;
      case style::kLookVScrollBar: drawer.FillRectangle(rect, 0xFF3A4658u, 1); break;
      case style::kLookButton: drawer.FillRectangle(rect, 0xFF4C5A70u, 1); break;
      default: drawer.FillRectangle(rect, 0xFF161C24u, 1); break;
    }
    return true;
  }
};

// Each line carries its number, so a picture scrolled by the wrong number of lines differs from
// the golden.
YString LongText() {
  std::string text;
  for (int line = 1; line <= 60; ++line)
    text += "Line " + std::to_string(line) + " of a report that is longer than its window.\n";
  return YString::FromLatin1(text.c_str());
}

std::unique_ptr<YInformationViewer> BuildViewer(YControl* desktop) {
  auto info = std::make_unique<YInformationViewer>(desktop, YString("Info"),
                                                   YCaptionRef(LongText(), YCaption::kSingleLineCentred), YString(),
                                                   false, YCaptionRef(), YCaptionRef());
  info->LayoutWindow();
  info->ShowWindow();
  return info;
}

// A delta of -120 is one notch towards the user; the tests expect it to move the bar by one line
// step.
YInputEvent WheelDown(YControl& window, YPoint at) {
  YInputEvent event;
  event.type = YInputEvent::kWheel;
  event.x = at.x;
  event.y = at.y;
  event.wheelDelta = -120;
  event.target = &window;
  return event;
}

struct InformationViewerGolden : ControlTest {};

TEST_F(InformationViewerGolden, ALongTextScrolledOneNotch) {
  GoldenStyle golden;
  ASSERT_TRUE(golden.loaded);
  desktop->SetDefaultStyle(&golden);
  backend->SetWorkArea({0, 0, 1280, 1024});
  std::unique_ptr<YInformationViewer> info = BuildViewer(desktop);
  YScrollBar* bar = info->GetViewer()->GetVerticalBar();
  // The wheel can only move a bar that is enabled and whose page is smaller than its range, so a
  // text that fits ends the test here.
  ASSERT_TRUE(bar->HasFlag(flags::kEnabled) && bar->GetPageSize() < bar->GetMaximum());
  YInputEvent wheel = WheelDown(*info, {100, 100});
  info->DispatchEvent(&wheel);
  EXPECT_EQ(bar->GetScrollPosition(), bar->GetLineStep());
  // The content moves against the bar: a bar at +n puts the inner container at -n.
  EXPECT_EQ(info->GetViewer()->GetInnerContainer()->GetScrollOffset().y, -bar->GetLineStep());
  YBitmap shot;
  ASSERT_TRUE(system->TakeScreenshot(*info, shot));
  GoldenImages::ExpectMatchesGolden(shot, "information_viewer");
  // The window goes before the desktop gets the fixture's style back, and both happen while
  // golden, a local of this body, still exists.
  info.reset();
  desktop->SetDefaultStyle(&style);
}

using X11InformationViewer = X11StyledTest<GoldenStyle>;

TEST_F(X11InformationViewer, TheWheelScrollsTheViewerAndTheScreenShowsTheGolden) {
  ASSERT_TRUE(style.loaded);
  {
    std::unique_ptr<YInformationViewer> info = BuildViewer(desktop);
    ASSERT_TRUE(ShowsUp(*info));
    YScrollBar* bar = info->GetViewer()->GetVerticalBar();
    ASSERT_TRUE(bar->HasFlag(flags::kEnabled) && bar->GetPageSize() < bar->GetMaximum());
    const YPoint at = info->GetScreenPosition();
    // XTest moves the pointer in screen coordinates, so the window's position is added to reach
    // the spot (100, 100) that the headless test uses.
    input.MovePointer(at.x + 100, at.y + 100);
    input.Sync();
    Settle(100);
    // X11 reports a wheel notch downwards as a click of button 5.
    input.Click(5);
    input.Sync();
    // The click comes back through the server some time later, so messages are pumped until the
    // bar has moved; only then is the distance checked.
    ASSERT_TRUE(PumpMessagesUntil(*system, [&] { return bar->GetScrollPosition() > 0; }));
    EXPECT_EQ(bar->GetScrollPosition(), bar->GetLineStep());
    // Away from the window, then the picture.
    input.MovePointer(at.x + info->GetSize().width + 100, at.y);
    input.Sync();
    Settle(200);
    // Repaints at once and then waits, so the pixels read below show the scrolled text and no
    // hover state.
    info->UpdateWindowNow();
    Settle(100);
    const YSize size = info->GetSize();
    YBitmap shot(size);
    ASSERT_TRUE(backend->ReadWindowPixels(system->GetWindowRecord(*info)->window.id, YBitmapWriter(shot).Pixels(),
                                          size.width, size.height));
    ExpectScreenMatchesGolden(shot, "information_viewer");
    EXPECT_EQ(backend->GetErrorCount(), 0);
  }
}

}  // namespace

}  // namespace information_viewer_golden_test
