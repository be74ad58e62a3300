#include <functional>
#include <string>

#include "foundation/system/YException.h"
#include "gui/controls/layouts/YLineLayout.h"
#include "gui/controls/layouts/YSideLayout.h"
#include "tests/gui/controls/ControlTestSupport.h"

namespace {

// A window that counts its measuring and can run a hook while it is measured.
class MeasuredWindow : public LogControl {
 public:
  using LogControl::LogControl;
  void AdjustMinimalSize(YSize&) override {
    ++measured;
    if (duringMeasure) duringMeasure();
  }
  int measured = 0;
  std::function<void()> duringMeasure;
};

// A control measured by its content.
class ContentControl : public YControl {
 public:
  ContentControl(YControl* parent, YSize content) : YControl(parent, YString("c")), content(content) {}
  void GetContentSize(std::int32_t& width, std::int32_t& height) override {
    width = content.width;
    height = content.height;
  }
  YSize content;
};

class LayoutPassTest : public ControlTest {
 protected:
  MeasuredWindow* NewWindow(bool native) {
    windows.push_back(std::make_unique<MeasuredWindow>(desktop, "W", &log));
    auto* window = static_cast<MeasuredWindow*>(windows.back().get());
    window->SetSize({10, 10});
    if (native) {
      EXPECT_TRUE(window->CreateNativeWindow({0, 0, 9, 9}, false));
    }
    return window;
  }
  static YControl* Fixed(YControl* parent, YSize size) { return new ContentControl(parent, size); }
};

TEST_F(LayoutPassTest, MeasuresBottomUpAndPlacesTopDown) {
  MeasuredWindow* window = NewWindow(false);
  // Left: a 40-wide column of two; the rest: a row of a fixed control and a ratio control.
  auto* left = new YSideLayout(window, YSideLayout::kLeft);
  auto* row = new YLineLayout(window, YLineLayout::kHorizontal);
  YControl* a = Fixed(window, {40, 30});
  YControl* b = Fixed(window, {40, 20});
  YControl* c = Fixed(window, {25, 15});
  YControl* d = Fixed(window, {0, 0});
  d->SetLayoutRatio(1, 1);
  left->AddControl(*a);
  left->AddControl(*b);
  row->AddControl(*c);
  row->AddControl(*d);
  window->LayoutWindow();
  // 40 wide side, 25 wide fixed control; 30 + 20 high column.
  EXPECT_EQ(window->GetMinimalSize(), (YSize{65, 50}));
  EXPECT_EQ(window->GetCustomGUIFlags(), 0x00);
  EXPECT_EQ(window->GetSize(), (YSize{65, 50}));
  window->SetSize({200, 100});
  window->RefreshLayout();
  EXPECT_EQ(a->GetPosition(), (YPoint{0, 0}));
  EXPECT_EQ(b->GetPosition(), (YPoint{0, 30}));
  EXPECT_EQ(c->GetPosition(), (YPoint{40, 42}));
  EXPECT_EQ(d->GetPosition(), (YPoint{65, 0}));
  EXPECT_EQ(d->GetSize(), (YSize{135, 100}));
  EXPECT_EQ(d->GetWindowPosition(), (YPoint{65, 0}));
  EXPECT_EQ(d->GetVisibleRect(), (YRect{0, 0, 134, 99}));
  EXPECT_TRUE(d->HasFlag(flags::kPlaced));
}

TEST_F(LayoutPassTest, AWindowWithoutStretchingContentTakesItsMinimalSize) {
  MeasuredWindow* window = NewWindow(false);
  auto* row = new YLineLayout(window, YLineLayout::kHorizontal);
  row->AddControl(*Fixed(window, {30, 12}));
  window->SetSize({300, 300});
  window->LayoutWindow();
  EXPECT_EQ(window->GetSize(), (YSize{30, 12}));
  EXPECT_FALSE(window->HasFlag(flags::kResizableX));
  EXPECT_FALSE(window->HasFlag(flags::kResizableY));
}

TEST_F(LayoutPassTest, AWindowIsCentredOnceOnTheWorkArea) {
  MeasuredWindow* window = NewWindow(true);
  new YLineLayout(window, YLineLayout::kHorizontal);
  window->SetFlag(flags::kAskStretchFlags, false);
  window->SetSize({200, 100});
  window->LayoutWindow();
  // The headless work area is 1920 x 1080 at the origin: (0 + 1919) / 2 - 100, 1079 / 2 - 50.
  EXPECT_EQ(window->GetScreenPosition(), (YPoint{859, 489}));
  EXPECT_FALSE(window->HasFlag(flags::kMoveToScreenCentre));
  window->SetScreenPosition({5, 6});
  window->LayoutWindow();
  EXPECT_EQ(window->GetScreenPosition(), (YPoint{5, 6}));
}

TEST_F(LayoutPassTest, ReentryScaleChangesAndFailures) {
  MeasuredWindow* window = NewWindow(false);
  window->LayoutWindow();
  EXPECT_EQ(window->measured, 1);

  // Called again from inside the pass: returns at once.
  window->duringMeasure = [window] { window->LayoutWindow(); };
  window->InvalidateLayout();
  EXPECT_EQ(window->measured, 2);

  // The scale changes during the pass: measured once more before placing.
  TestStyle scaled(2.0);
  bool switched = false;
  window->duringMeasure = [&] {
    if (!switched) window->SetStyle(&scaled);
    switched = true;
  };
  window->InvalidateLayout();
  EXPECT_EQ(window->measured, 4);
  window->duringMeasure = nullptr;

  // A failure inside the pass leaves the window ready to be laid out again.
  YControl* plastic = Fixed(window, {5, 5});
  plastic->SetFlag(flags::kPlastic, true);
  auto* line = new YLineLayout(window, YLineLayout::kVertical);
  line->AddControl(*plastic);
  window->SetFlag(flags::kMinimalSizesValid, false);
  EXPECT_THROW(window->LayoutWindow(), YException);
  EXPECT_FALSE(window->HasFlag(flags::kInLayout));
  plastic->SetFlag(flags::kPlastic, false);
  window->LayoutWindow();
  EXPECT_TRUE(window->HasFlag(flags::kLaidOut));
  window->SetStyle(nullptr);
}

TEST_F(LayoutPassTest, RescaleScalesTheSizeAndRelaysOut) {
  MeasuredWindow* window = NewWindow(false);
  window->SetFlag(flags::kAskStretchFlags, false);
  window->SetSize({100, 50});
  window->LayoutWindow();
  const int before = window->measured;
  window->Rescale(1.0, 1.5);
  EXPECT_EQ(window->GetSize(), (YSize{150, 75}));
  EXPECT_EQ(window->measured, before + 1);
  // A zero scale counts as 1.
  window->Rescale(0.0, 2.0);
  EXPECT_EQ(window->GetSize(), (YSize{300, 150}));
}

}  // namespace
