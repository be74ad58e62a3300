/*
 * Checks YZoomer, which keeps a visible window (a position and a page) inside a numeric range and
 * shows it on an integer scroll bar from 0 to K, beside optional zoom and lock buttons. The
 * fixture makes zoomers with counting handlers attached, and the tests act on them by method call,
 * button click, simulated mouse or stored tree. They then compare the range values, the bar, the
 * enabled buttons and the counts of changed events and zoom requests. The effects of button clicks
 * are read only after the GUI queue has been drained.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "gui/controls/ControlTestSupport.h"
#include "gui/controls/standard/YButton.h"
#include "gui/controls/standard/YScrollBar.h"
#include "gui/controls/standard/YZoomer.h"
#include "storage/tree/YXMLItem.h"
#include "tests/support/StringPrinting.h"

namespace {

// The expected bar numbers fit a K of 1073741823. A page of 0.8 gives 858993458.4, rounded to
// 858993458, while a position of 0.25 gives 268435455.75, cut to 268435455.
constexpr std::int32_t K = YZoomer::kBarMaximum;
// Four set bits, one for each optional button; a mask of 0 leaves the bar alone.
constexpr std::uint8_t kAllButtons = 0x0F;

// A zoomer that counts its changed events and, with external zoom, lets a test play the owner.
class CountedZoomer : public YZoomer {
 public:
  using YZoomer::YZoomer;
  // Called once the constructor has finished, so events raised during construction are not
  // counted.
  void Count() {
    Events().Changed.AddHandler(this, &CountedZoomer::Changed);
    ZoomInEvent().AddHandler(this, &CountedZoomer::ZoomRequested);
    ZoomOutEvent().AddHandler(this, &CountedZoomer::ZoomRequested);
  }
  std::int32_t Changed(YControlEventArgs&) { return ++changes, 0; }
  // Serves both zoom directions. With ownerPage at 0 the request is only counted. A positive
  // ownerPage is set as the new page from inside the request, without notifying, so a change
  // counted for the same zoom comes from the zoomer itself.
  std::int32_t ZoomRequested(YControlEventArgs& args) {
    ++requests;
    EXPECT_EQ(args.control, this);
    if (ownerPage > 0) SetRange(GetMinimum(), GetMaximum(), GetScrollPosition(), ownerPage, false);
    return 0;
  }
  std::int32_t changes = 0;
  std::int32_t requests = 0;
  double ownerPage = 0.0;
};

class ZoomerTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    window = MakeWindow({400, 300});
  }
  // The zoomer's constructor takes the button mask before the minimal page, the reverse of the
  // order here.
  CountedZoomer* Make(double minimum, double maximum, double minimalPage, std::uint8_t buttons = kAllButtons) {
    auto* zoomer = new CountedZoomer(window, YString::Literal("Zoom"), true, minimum, maximum, buttons, minimalPage);
    zoomer->Count();
    return zoomer;
  }
  static bool Enabled(const YControl* control) { return control->HasFlag(flags::kEnabled); }

  LogControl* window = nullptr;
};

TEST_F(ZoomerTest, ArithmeticTable) {
  struct Row {
    const char* what;
    double minimum, maximum;
    std::function<void(CountedZoomer&)> act;
    double position, page;
    std::int32_t barPage, barPosition;
    // Zooming in is off when the page is at its minimum, zooming out when the page is the whole
    // range. A lock turns both off but leaves the bar enabled.
    bool barEnabled, zoomIn, zoomOut;
    std::int32_t changes, requests;
  };
  // One step multiplies the page by 0.8 or divides it by 0.8. ZoomIn keeps the centre: page 1
  // becomes 0.8 and the position moves to (1 - 0.8) / 2 = 0.1. Positions are values of the range,
  // so the full page of 20..20000 stands at 20 while its bar stands at 0.
  const Row rows[] = {
      {"constructed", 0, 1, [](CountedZoomer&) {}, 0, 1, K, 0, true, true, false, 0, 0},
      {"zoom in", 0, 1, [](CountedZoomer& z) { z.ZoomIn(true, false); }, 0.1, 0.8, 858993458, 107374182, true,
       true, true, 1, 0},
      {"zoom in, then out", 0, 1,
       [](CountedZoomer& z) {
         z.ZoomIn(true, false);
         z.ZoomOut(true, false);
       },
       0, 1, K, 0, true, true, false, 2, 0},
      {"zoom in at 0.2", 0, 1, [](CountedZoomer& z) { z.ZoomInAt(0.2, true, false); }, 0.04, 0.8, 858993458,
       42949672, true, true, true, 1, 0},
      {"zoom out at 0.2 from there", 0, 1,
       [](CountedZoomer& z) {
         // The point 0.2 keeps its place, so the position becomes 0.2 - 0.2 * 0.8 = 0.04. Zooming
         // out there gives 0.8 / 0.8 = 1 at position 0. Only the second call notifies, hence one
         // change.
         z.ZoomInAt(0.2, false, false);
         z.ZoomOutAt(0.2, true, false);
       },
       0, 1, K, 0, true, true, false, 1, 0},
      {"a page below the minimal one is raised", 0, 1, [](CountedZoomer& z) { z.SetRange(0, 1, 0.5, 0.05, false); },
       0.5, 0.1, 107374182, 536870911, true, false, true, 0, 0},
      {"a window past the end is pulled back", 0, 1, [](CountedZoomer& z) { z.SetRange(0, 1, 0.9, 0.5, true); },
       0.5, 0.5, 536870912, 536870911, true, true, true, 1, 0},
      {"zoom default", 0, 1,
       [](CountedZoomer& z) {
         z.ZoomIn(false, false);
         // ZoomDefault takes no notify argument; the one change counted is its own, since the zoom
         // before it was silent.
         z.ZoomDefault();
       },
       0, 1, K, 0, true, true, false, 1, 0},
      {"locked: zoom in does nothing", 0, 1,
       [](CountedZoomer& z) {
         z.SetLocked(true);
         z.ZoomIn(true, false);
         z.ZoomInAt(0.5, true, false);
         z.ZoomDefault();
       },
       0, 1, K, 0, true, false, false, 0, 0},
      {"locked: ignoring the lock zooms", 0, 1,
       [](CountedZoomer& z) {
         z.SetLocked(true);
         // The last argument passes over the lock for this call only. The lock stays set, so the
         // buttons stay disabled although the page changed.
         z.ZoomIn(true, true);
       },
       0.1, 0.8, 858993458, 107374182, true, false, false, 1, 0},
      {"external zoom keeps the centre of the owner's page", 0, 1,
       [](CountedZoomer& z) {
         z.SetExternalZoom(true);
         z.ownerPage = 0.5;
         // The handler answers with page 0.5 at position 0. ZoomIn then restores the old centre of
         // 0.5, so the position ends at 0.5 - 0.5 / 2 = 0.25.
         z.ZoomIn(true, false);
       },
       0.25, 0.5, 536870912, 268435455, true, true, true, 1, 1},
      {"external zoom at a point only asks", 0, 1,
       [](CountedZoomer& z) {
         z.SetExternalZoom(true);
         // ownerPage is still 0, so the request is counted and the page stays as it was.
         z.ZoomOutAt(0.5, true, false);
       },
       0, 1, K, 0, true, true, false, 0, 1},
      {"the full page of 20..20000", 20, 20000, [](CountedZoomer&) {}, 20, 19980, K, 0, true, true, false, 0, 0},
      {"20..20000 at its start", 20, 20000, [](CountedZoomer& z) { z.SetRange(20, 20000, 20, 1998, false); }, 20,
       1998, 107374182, 0, true, true, true, 0, 0},
      {"a range of zero width", 2, 2, [](CountedZoomer&) {}, 2, 0.1, 107374182, 0, true, false, false, 0, 0},
      {"an inverted range counts as empty", 0, 1, [](CountedZoomer& z) { z.SetRange(5, 1, 3, 2, false); }, 5, 0.1,
       107374182, 0, true, false, false, 0, 0},
      {"values that are no numbers are ignored", 0, 1,
       [](CountedZoomer& z) {
         const double nan = std::numeric_limits<double>::quiet_NaN();
         // Each argument is judged by itself: the limits 0 and 1 and the page 1 are kept, while
         // 0.25 is accepted. The position still ends at 0, because a page of 1 fills the range and
         // leaves no room to move.
         z.SetRange(nan, std::numeric_limits<double>::infinity(), 0.25, nan, false);
       },
       0, 1, K, 0, true, true, false, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    CountedZoomer* zoomer = Make(row.minimum, row.maximum, 0.1);
    row.act(*zoomer);
    EXPECT_NEAR(zoomer->GetScrollPosition(), row.position, 1e-12);
    EXPECT_NEAR(zoomer->GetPage(), row.page, 1e-12);
    EXPECT_EQ(zoomer->GetBar()->GetMinimum(), 0);
    EXPECT_EQ(zoomer->GetBar()->GetMaximum(), K);
    EXPECT_EQ(zoomer->GetBar()->GetPageSize(), row.barPage);
    EXPECT_EQ(zoomer->GetBar()->GetScrollPosition(), row.barPosition);
    EXPECT_EQ(Enabled(zoomer->GetBar()), row.barEnabled);
    EXPECT_EQ(Enabled(zoomer->GetZoomInButton()), row.zoomIn);
    EXPECT_EQ(Enabled(zoomer->GetZoomOutButton()), row.zoomOut);
    // The default button goes with the zoom-out button, as both have nothing to do at the full
    // page.
    EXPECT_EQ(Enabled(zoomer->GetZoomDefaultButton()), row.zoomOut);
    EXPECT_EQ(zoomer->changes, row.changes);
    EXPECT_EQ(zoomer->requests, row.requests);
    EXPECT_TRUE(std::isfinite(zoomer->GetScrollPosition()) && std::isfinite(zoomer->GetPage()));
    delete zoomer;
  }
}

TEST_F(ZoomerTest, ButtonsComeByMaskInTheirOrderAndTheLockButtonIsTheLock) {
  // With no buttons the bar is the only child and also the client control.
  CountedZoomer* none = Make(0, 1, 0.1, 0);
  EXPECT_EQ(none->GetChildren().size(), 1u);
  EXPECT_EQ(none->GetClientControl(), none->GetBar());
  EXPECT_EQ(none->GetBar()->GetName(), YString::Literal("ScrollBar"));

  CountedZoomer* zoomer = Make(0, 1, 0.1);
  std::string names;
  for (const YControl* child : zoomer->GetChildren()) names += Printable(child->GetName()) + " ";
  EXPECT_EQ(names, "ScrollBar ZoomDefault ZoomOut ZoomIn ZoomLock ");
  EXPECT_FALSE(zoomer->HasFlag(flags::kTabStop));
  EXPECT_EQ(zoomer->WantsMouseWheel(), 1);

  zoomer->ZoomIn(false, false);
  zoomer->GetLockButton()->Click({0, 0});
  DrainGuiQueue();
  EXPECT_TRUE(zoomer->IsLocked());
  EXPECT_FALSE(Enabled(zoomer->GetZoomInButton()));
  // The buttons' own actions respect the lock and notify.
  zoomer->GetZoomOutButton()->Click({0, 0});
  DrainGuiQueue();
  // The zoom-out click met the lock: the page keeps the 0.8 of the silent zoom above and no change
  // is counted.
  EXPECT_DOUBLE_EQ(zoomer->GetPage(), 0.8);
  EXPECT_EQ(zoomer->changes, 0);
  zoomer->GetLockButton()->Click({0, 0});
  // Both clicks come before a single drain, so the lock must be off by the time the zoom-out acts;
  // otherwise the page would stay at 0.8.
  zoomer->GetZoomOutButton()->Click({0, 0});
  DrainGuiQueue();
  EXPECT_FALSE(zoomer->IsLocked());
  EXPECT_DOUBLE_EQ(zoomer->GetPage(), 1.0);
  EXPECT_EQ(zoomer->changes, 1);

  // A lock kept by the owner.
  std::uint8_t ownerLock = 1;
  // The lock state now lives in the test's byte: the zoomer and its lock button read the 1 from
  // it, and the click below must write 0 back into it.
  zoomer->SetLockLink(&ownerLock, false);
  EXPECT_TRUE(zoomer->IsLocked());
  EXPECT_EQ(zoomer->GetLockButton()->GetSwitchedByte(), 1);
  zoomer->GetLockButton()->Click({0, 0});
  DrainGuiQueue();
  EXPECT_EQ(ownerLock, 0);
}

TEST_F(ZoomerTest, ScrollMovesTheBarByLineStepsAndTheZoomerFollowsOnlyWhenNotified) {
  CountedZoomer* zoomer = Make(0, 1, 0.1);
  // With a page of 0.16 one line step is expected to be worth 0.01 of the range, a sixteenth of
  // the page.
  zoomer->SetRange(0, 1, 0.5, 0.16, false);
  const std::int32_t step = zoomer->GetBar()->GetLineStep();
  const std::int32_t start = zoomer->GetBar()->GetScrollPosition();
  // A positive count moves towards the start, one changed event for each step.
  zoomer->Scroll(3, true);
  EXPECT_EQ(zoomer->GetBar()->GetScrollPosition(), start - 3 * step);
  EXPECT_EQ(zoomer->changes, 3);
  // The bar holds whole numbers, so a step is not exactly 0.01; the tolerance leaves room for that
  // rounding.
  EXPECT_NEAR(zoomer->GetScrollPosition(), 0.5 - 3 * 0.01, 1e-8);

  zoomer->Scroll(-2, false);
  // The bar has gone three steps back and two forward, but the zoomer was not told and keeps 0.47.
  EXPECT_EQ(zoomer->GetBar()->GetScrollPosition(), start - step);
  EXPECT_EQ(zoomer->changes, 3);
  EXPECT_NEAR(zoomer->GetScrollPosition(), 0.47, 1e-8);

  // At the start only the steps that move count.
  zoomer->SetRange(0, 1, 0.005, 0.16, false);
  zoomer->Scroll(5, true);
  EXPECT_EQ(zoomer->GetBar()->GetScrollPosition(), 0);
  EXPECT_EQ(zoomer->changes, 4);
}

TEST_F(ZoomerTest, AThumbDragMovesTheWindowByItsShareOfTheTrack) {
  CountedZoomer* zoomer = Make(20, 20000, 1, 0);
  zoomer->Place({0, 0}, {200, 16});
  zoomer->SetRange(20, 20000, 20, 1998, false);
  YScrollBar* bar = zoomer->GetBar();
  bar->Place({0, 0}, {200, 16});
  constexpr std::int32_t kArrow = 12;
  bar->ComputeThumb(kArrow, 8);
  // Two pixels inside the thumb, so that the press takes hold of the thumb itself.
  const std::int32_t grab = bar->GetThumbStart() + 2;
  bar->HandleMouse(kArrow, MakeInput(YInputEvent::kLeftDown, grab, 8));
  bar->HandleMouse(kArrow, MakeInput(YInputEvent::kMouseMove, grab + 50, 8));
  bar->HandleMouse(kArrow, MakeInput(YInputEvent::kLeftUp, grab + 50, 8));
  // The track is the bar less its two arrows; one pixel of it is 19980 / 176 of the range.
  const double pixel = 19980.0 / 176.0;
  // One pixel is about 113.5, so 50 pixels lead to about 5696; whole-pixel thumb positions may
  // shift the result by up to one pixel's worth.
  EXPECT_NEAR(zoomer->GetScrollPosition(), 20 + 50 * pixel, pixel);
  EXPECT_GE(zoomer->changes, 1);
}

TEST_F(ZoomerTest, DescriptionStateAndHelp) {
  auto* zoomer = new YZoomer(window, YString::Literal("Described"));
  YXMLItem node;
  YVariant value;
  value.SetDouble(std::numeric_limits<double>::quiet_NaN());
  node.SetAttribute("mmax", value);  // ignored
  value.SetDouble(0.25);
  node.SetAttribute("position", value);
  value.SetDouble(0.5);
  node.SetAttribute("pagesize", value);
  zoomer->ReadDefinition(node);
  EXPECT_FALSE(zoomer->GetBar()->IsHorizontal());  // vertical also when the attribute is absent
  EXPECT_EQ(zoomer->GetChildren().size(), 5u);
  EXPECT_DOUBLE_EQ(zoomer->GetMaximum(), 1.0);
  EXPECT_DOUBLE_EQ(zoomer->GetMinimalPage(), 0.1);
  EXPECT_DOUBLE_EQ(zoomer->GetScrollPosition(), 0.25);
  EXPECT_DOUBLE_EQ(zoomer->GetPage(), 0.5);

  YXMLItem saved;
  ASSERT_TRUE(zoomer->SaveState(saved));
  for (const char* key : {"mmin", "mmax", "pos", "pagesize"}) EXPECT_TRUE(saved.HasAttribute(YHashedName(YString::Literal(key)))) << key;
  // Starts with the range 0..10, so a maximum of 1 afterwards can only come from the loaded state.
  CountedZoomer* other = Make(0, 10, 0.1);
  other->LoadState(saved);
  EXPECT_DOUBLE_EQ(other->GetMaximum(), 1.0);
  EXPECT_DOUBLE_EQ(other->GetScrollPosition(), 0.25);
  EXPECT_DOUBLE_EQ(other->GetPage(), 0.5);
  // Loading restores the window without raising a changed event.
  EXPECT_EQ(other->changes, 0);
  // A stored value that is no number keeps the current one.
  value.SetDouble(std::numeric_limits<double>::infinity());
  saved.SetAttribute("pos", value);
  other->LoadState(saved);
  EXPECT_DOUBLE_EQ(other->GetScrollPosition(), 0.25);

  YXMLItem help;
  zoomer->ExportHelp(help);
  EXPECT_EQ(help.GetAttributeString("controlname", {}), YString::Literal("Zoomer"));
  EXPECT_EQ(help.GetAttributeString("control", {}),
            YString::Literal("Zoomer provides a simple way to zoom and move in an enlargeable view. "));
  EXPECT_EQ(help.GetSubItemCount(), 4);
}

}  // namespace
