#include <functional>
#include <string>

#include "foundation/system/YException.h"
#include "gui/controls/layouts/YLineLayout.h"
#include "gui/controls/layouts/YSideLayout.h"
#include "gui/styles/StyleScales.h"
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
  std::int32_t OnEvent(YInputEvent* event) override {
    if (duringEvent) duringEvent();
    return LogControl::OnEvent(event);
  }
  int measured = 0;
  std::function<void()> duringMeasure;
  std::function<void()> duringEvent;
};

// A style with another style for windows above the base scale, as a textured style has its copies.
class ScaleCopyStyle : public TestStyle {
 public:
  YStyle* GetStyleForWindow(const YStyledControl* window) override {
    return style::GetWindowScale(window) > 1.0 ? &larger : this;
  }
  TestStyle larger{1.5};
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

namespace {

// Keeps its area whatever its width: the height for a width and the width for a height. Keeps the
// sizes a width for a height made.
class AreaControl : public YControl {
 public:
  AreaControl(YControl* parent, std::int32_t area) : YControl(parent, YString("area")), area(area) {}
  std::int32_t ComputePlasticSize(std::int32_t direction, std::int32_t length) override {
    const std::int32_t other = area / std::max(length, 1);
    if (direction == 1) tried.push_back({other, length});
    return other;
  }
  std::int32_t area;
  std::vector<YSize> tried;
};

// How far a size is from the aspect the search aims at (1 is on it), computed apart from the pass.
double AspectError(YSize size, double k) {
  const double r = size.height * k / std::max(size.width, 1);
  return r < 1 ? 1 / r : r;
}

TEST_F(LayoutPassTest, PlasticAdaptationEndsNoFurtherFromTheWorkAreasAspectThanEitherStart) {
  struct Row {
    const char* name;
    platform::NativeRect monitorArea;
    platform::NativeRect primaryArea;
    std::int32_t area;
    float aspect;
    YSize need;
    // m × aspect / Ha of the work area that counts.
    double k;
  };
  const Row rows[] = {
      {"landscape", {0, 0, 1920, 1080}, {0, 0, 1920, 1080}, 40000, 1.0f, {40, 0}, 1.0},
      {"portrait", {0, 0, 1000, 2000}, {0, 0, 1920, 1080}, 40000, 1.0f, {40, 0}, 0.5},
      {"wider by its aspect factor", {0, 0, 1920, 1080}, {0, 0, 1920, 1080}, 250000, 2.0f, {100, 0}, 2.0},
      {"no monitor area: the primary one", {0, 0, 0, 0}, {0, 0, 1000, 2000}, 40000, 1.0f, {40, 0}, 0.5},
      {"no area at all: 1920 x 1080", {0, 0, 0, 0}, {0, 0, 0, 0}, 40000, 1.0f, {40, 0}, 1.0},
      {"a need above the result stays", {0, 0, 1920, 1080}, {0, 0, 1920, 1080}, 40000, 1.0f, {900, 900}, 1.0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    backend->SetWorkArea(row.primaryArea);
    backend->SetMonitors({{{0, 0, 4000, 4000}, row.monitorArea, 96.0}});
    MeasuredWindow* window = NewWindow(true);
    auto* control = new AreaControl(window, row.area);
    control->SetAspectFactor(row.aspect);
    std::int32_t width = row.need.width, height = row.need.height;
    control->PlasticAdaptSize(width, height);
    EXPECT_FALSE(control->IsPlastic());
    EXPECT_GE(width, row.need.width);
    EXPECT_GE(height, row.need.height);
    if (row.need.height > 0) {
      EXPECT_EQ((YSize{width, height}), row.need);
      continue;
    }
    // The two starts: the content's width (none: 0), and the height for the work area's shorter side.
    const YSize fromContent{0, row.area};
    const platform::NativeRect counted =
        row.monitorArea.IsEmpty() ? (row.primaryArea.IsEmpty() ? platform::NativeRect{0, 0, 1920, 1080} : row.primaryArea)
                                  : row.monitorArea;
    const std::int32_t shorter = std::min(counted.width, counted.height);
    const YSize fromArea{row.area / (row.area / shorter), row.area / shorter};
    const double reached = AspectError({width, height}, row.k);
    EXPECT_LT(reached, AspectError(fromContent, row.k));
    EXPECT_LE(reached, AspectError(fromArea, row.k));
    // The result is a size the control can take, and none the search tried came closer.
    EXPECT_EQ(height, row.area / width);
    for (const YSize& size : control->tried) EXPECT_LE(reached, AspectError(size, row.k)) << size.width;
  }
}

TEST_F(LayoutPassTest, PlasticAdaptationEntersTheMeasureAndClearsThePlasticFlagOnFailure) {
  MeasuredWindow* window = NewWindow(false);
  window->SetFlag(flags::kAskStretchFlags, false);
  auto* control = new AreaControl(window, 40000);
  control->SetFlag(flags::kPlasticAdaptsSize, true);
  control->ComputeMinimalSizes();
  const YSize measured = control->GetMinimalSize();
  EXPECT_EQ(measured.height, 40000 / measured.width);
  EXPECT_GT(measured.width, 0);
  EXPECT_FALSE(control->IsPlastic());

  // A control that cannot size itself plastically raises, and is not left plastic.
  YControl* plain = Fixed(window, {5, 5});
  plain->SetFlag(flags::kPlasticAdaptsSize, true);
  EXPECT_THROW(plain->ComputeMinimalSizes(), YException);
  EXPECT_FALSE(plain->IsPlastic());
}

// Records what the pass asks of the style and answers with a least content size.
class RecordingStyle : public TestStyle {
 public:
  void PrepareCaption(YStyledControl& control) override { Note("prepare", control); }
  void ReleaseCaption(YStyledControl& control) override { Note("release", control); }
  void UpdateTextInversion(YStyledControl& control) override { Note("before paint", control); }
  YSize GetFrameOverhang(const YStyledControl& control) override {
    return &control == leastOf ? least : TestStyle::GetFrameOverhang(control);
  }
  void Note(const char* what, const YStyledControl& control) {
    if (&control == watched) calls.push_back(what);
  }
  const YStyledControl* watched = nullptr;
  const YStyledControl* leastOf = nullptr;
  YSize least;
  std::vector<std::string> calls;
};

TEST_F(LayoutPassTest, ThePassAsksTheStyleForPreparationLeastAndOuterSizes) {
  RecordingStyle recording;
  MeasuredWindow* window = NewWindow(true);
  window->SetStyle(&recording);
  window->SetFlag(flags::kAskStretchFlags, false);
  window->SetFlag(flags::kMoveToScreenCentre, false);
  auto* row = new YLineLayout(window, YLineLayout::kHorizontal);
  YControl* small = Fixed(window, {4, 3});
  row->AddControl(*small);
  recording.watched = small;
  recording.leastOf = small;
  recording.least = {30, 20};
  // The window's caption adds to its outer height, the frame borders being 0.
  recording.captionHeight = 7;
  window->SetCaptionType(2);
  window->LayoutWindow();
  EXPECT_EQ(small->GetMinimalSize(), (YSize{30, 20}));
  EXPECT_EQ(window->GetMinimalSize(), (YSize{30, 27}));
  EXPECT_EQ(recording.calls, (std::vector<std::string>{"prepare", "prepare"}));

  recording.calls.clear();
  window->CommitPlacement();
  YBitmap back({window->GetSize().width, window->GetSize().height});
  window->PaintWhole();
  window->PerformPaintDispatch(back);
  EXPECT_EQ(recording.calls, (std::vector<std::string>{"release", "before paint"}));
  window->SetStyle(nullptr);
}

TEST_F(LayoutPassTest, ALayoutRescalesAWindowWhoseMonitorScaleChanged) {
  struct Row {
    double dpi;
    YSize expected;
  };
  // 144 dpi is 1.5; no DPI at all counts as 96.
  const Row rows[] = {{144.0, {150, 75}}, {0.0, {100, 50}}, {96.0, {100, 50}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.dpi);
    backend->SetSystemDpi(96.0);
    MeasuredWindow* window = NewWindow(true);
    window->SetFlag(flags::kAskStretchFlags, false);
    window->SetFlag(flags::kGrowToMinimal, false);
    window->SetSize({100, 50});
    window->LayoutWindow();
    backend->SetSystemDpi(row.dpi);
    window->SetFlag(flags::kMinimalSizesValid, false);
    window->LayoutWindow();
    EXPECT_EQ(window->GetSize(), row.expected);
    EXPECT_TRUE(window->HasFlag(flags::kLaidOut));
    EXPECT_FALSE(window->HasFlag(flags::kInLayout));
  }
}

TEST_F(LayoutPassTest, EachWalkAsksForTheStyleTheWindowHasThen) {
  // The desktop's default style is swapped between walks without a word to them: a walk that kept
  // the style past its end would measure and place the next one with the old scale.
  MeasuredWindow* window = NewWindow(false);
  window->SetFlag(flags::kGrowToMinimal, false);
  window->SetSize({200, 100});
  window->SetMinimalClientSize({10, 6});
  auto* row = new YLineLayout(window, YLineLayout::kHorizontal);
  YControl* capped = Fixed(window, {0, 0});
  capped->SetLayoutRatio(1, 1);
  capped->SetFlag(flags::kResizableX, true);
  capped->SetMaximalSize({30, kUnlimitedExtent});
  row->AddControl(*capped);
  row->AddControl(*Fixed(window, {5, 5}));
  window->LayoutWindow();
  TestStyle doubled(2.0);
  struct Row {
    TestStyle* style;
    YSize minimal;
    std::int32_t placedWidth;
  };
  const Row rows[] = {{&style, {10, 6}, 30}, {&doubled, {20, 12}, 60}, {&style, {10, 6}, 30}};
  for (const Row& step : rows) {
    SCOPED_TRACE(step.placedWidth);
    desktop->SetDefaultStyle(step.style);
    window->ComputeMinimalSizes();
    EXPECT_EQ(window->GetMinimalSize(), step.minimal);
    window->UpdatePlacementTree();
    EXPECT_EQ(capped->GetSize().width, step.placedWidth);
  }
  desktop->SetDefaultStyle(&style);
}

TEST_F(LayoutPassTest, AWindowRescaledWhileAnEventIsDispatchedIsStyledForItsNewScale) {
  backend->SetSystemDpi(96.0);
  MeasuredWindow* window = NewWindow(true);
  ScaleCopyStyle copies;
  window->SetStyle(&copies);
  window->SetFlag(flags::kAskStretchFlags, false);
  window->SetFlag(flags::kGrowToMinimal, false);
  window->LayoutWindow();
  YStyle* before = nullptr;
  YStyle* after = nullptr;
  // A handler asks for the style, then its window moves to a monitor of a higher scale.
  window->duringEvent = [&] {
    if (before != nullptr) return;
    before = window->GetStyle();
    backend->SetSystemDpi(144.0);
    window->SetFlag(flags::kMinimalSizesValid, false);
    window->LayoutWindow();
    after = window->GetStyle();
  };
  YInputEvent key;
  key.type = YInputEvent::kKeyDown;
  window->DispatchEvent(key);
  window->duringEvent = nullptr;
  EXPECT_EQ(before, &copies);
  EXPECT_EQ(after, &copies.larger);
  EXPECT_EQ(window->GetStyle(), &copies.larger);
  window->SetStyle(nullptr);
}

TEST_F(LayoutPassTest, APassOfAnotherWindowInsideAPassLeavesEachWindowItsOwnStyle) {
  // The inner pass keeps its window's style while the outer one's stays kept beneath it: a
  // control of either window asking in either pass gets its own window's.
  MeasuredWindow* outer = NewWindow(false);
  MeasuredWindow* inner = NewWindow(false);
  TestStyle outerStyle(1.0), innerStyle(2.0);
  outer->SetStyle(&outerStyle);
  inner->SetStyle(&innerStyle);
  YControl* outerChild = Fixed(outer, {4, 4});
  YControl* innerChild = Fixed(inner, {4, 4});
  std::vector<YStyle*> asked;
  const auto ask = [&] {
    for (YControl* control : {outerChild, innerChild}) asked.push_back(control->GetStyle());
  };
  inner->duringMeasure = ask;
  outer->duringMeasure = [&] {
    ask();
    inner->ComputeMinimalSizes();
    ask();
  };
  outer->ComputeMinimalSizes();
  // Before the inner pass, in it, and after it.
  const std::vector<YStyle*> each{&outerStyle, &innerStyle};
  EXPECT_EQ(asked, (std::vector<YStyle*>{each[0], each[1], each[0], each[1], each[0], each[1]}));
  outer->SetStyle(nullptr);
  inner->SetStyle(nullptr);
}

}  // namespace
