// Invalidation and painting of a control tree on the headless window system.
// InvalidateThousandControls: 1000 controls each invalidated once, then one flush to the native
// window; the reference reads the same 1000 controls' window rectangles from the controls, as an
// invalidation must, unites them by hand and invalidates the native window once (target: ratio at
// most 3). The controls' pending areas are cleared between runs, outside the timing, as a paint
// would.
// RepaintThreeHundredControls: a full software repaint of a 1000 x 700 window of 300 controls (20
// panels of 14 boxes in line layouts) against replaying the drawer calls that paint made on the
// same kind of drawer over the same bitmap (target: ratio at most 1.2; "ms" per repaint beside the
// 8 ms budget).
#include <chrono>
#include <memory>
#include <vector>

#include "bench/Comparison.h"
#include "gui/controls/base/YControl.h"
#include "gui/controls/desktop/YDesktopControl.h"
#include "gui/controls/layouts/YLineLayout.h"
#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/YDrawerToYBitmap.h"
#include "gui/windows/YWindows.h"
#include "platform/windows/HeadlessWindowBackend.h"
#include "tests/support/StubStyle.h"

namespace {

// Paints every control as a filled rectangle with a frame, and can write down what it drew, in
// window coordinates, for the replay.
class BoxStyle final : public StubStyle {
 public:
  struct Drawn {
    YRect clip;
    YRect box;
    std::uint32_t colour;
  };
  bool PaintLook(YStyledControl& styled, YDrawer& drawer) override {
    const auto& control = static_cast<const YControl&>(styled);
    const YSize size = control.GetSize();
    const YRect box{0, 0, size.width - 1, size.height - 1};
    const std::uint32_t colour = 0xFF000000u | (std::uint32_t(control.GetWindowPosition().x) * 2654435761u >> 8);
    drawer.FillRectangle(box, colour, kPaintCopy);
    drawer.Rectangle(box, 0xFF202020, kPaintCopy);
    if (recording) {
      const YPoint at = control.GetWindowPosition();
      const YRect visible = control.GetVisibleRect();
      drawn.push_back({{visible.left + at.x, visible.top + at.y, visible.right + at.x, visible.bottom + at.y},
                       {at.x, at.y, at.x + size.width - 1, at.y + size.height - 1},
                       colour});
    }
    return true;
  }

  bool recording = false;
  std::vector<Drawn> drawn;
};

// A desktop of the headless window system with the box style.
struct HeadlessDesktop {
  HeadlessDesktop() {
    YDesktopControl::InstallAsRootControlFactory();
    module.InitializeGUI(std::make_unique<YWindowSystem>(std::make_unique<platform::HeadlessWindowBackend>()));
    YDesktopControl::Of(&module)->SetDefaultStyle(&style);
  }
  ~HeadlessDesktop() { YWindowsModule::SetRootControlFactory(nullptr); }
  YControl* Desktop() { return YDesktopControl::Of(&module); }
  BoxStyle style;
  YWindowsModule module;
};

void KeepSize(YControl& window) {
  window.SetFlag(flags::kAskStretchFlags, false);
  window.SetFlag(flags::kGrowToMinimal, false);
  window.SetFlag(flags::kMoveToScreenCentre, false);
}

void InvalidateThousandControls(benchmark::State& state) {
  HeadlessDesktop desktop;
  YControl window(desktop.Desktop(), YString("W"));
  KeepSize(window);
  window.SetSize({1200, 800});
  if (!window.CreateNativeWindow({0, 0, 1199, 799}, false)) {
    state.SkipWithError("no window");
    return;
  }
  std::vector<YControl*> controls;
  for (int i = 0; i < 1000; ++i) {
    auto* control = new YControl(&window, YString("C"));
    control->Place({(i % 40) * 30, (i / 40) * 32}, {28, 30});
    controls.push_back(control);
  }
  window.LayoutWindow();
  YWindowSystem& system = *window.GetWindowSystem();
  // Window coordinates, right and bottom edges exclusive.
  auto windowRect = [](const YControl& control) {
    const YPoint at = control.GetWindowPosition();
    const YSize size = control.GetSize();
    return YRect{at.x, at.y, at.x + size.width, at.y + size.height};
  };
  using Clock = std::chrono::steady_clock;
  Clock::duration oursTime{}, referenceTime{};
  for (auto _ : state) {
    window.PropagatePaintArea(nullptr);
    const auto start = Clock::now();
    for (YControl* control : controls) control->Invalidate();
    window.FlushInvalidation();
    const auto middle = Clock::now();
    YRect united = windowRect(*controls[0]);
    for (const YControl* control : controls) {
      const YRect rect = windowRect(*control);
      united = {std::min(united.left, rect.left), std::min(united.top, rect.top), std::max(united.right, rect.right),
                std::max(united.bottom, rect.bottom)};
    }
    benchmark::DoNotOptimize(united);
    system.InvalidateNativeRect(window, {united.left, united.top, united.right - 1, united.bottom - 1});
    referenceTime += Clock::now() - middle;
    oursTime += middle - start;
  }
  const double runs = double(state.iterations());
  const double oursNs = std::chrono::duration<double, std::nano>(oursTime).count() / runs;
  const double referenceNs = std::chrono::duration<double, std::nano>(referenceTime).count() / runs;
  state.counters["ours_ns"] = oursNs;
  state.counters["reference_ns"] = referenceNs;
  state.counters["ratio"] = referenceNs > 0 ? oursNs / referenceNs : 0;
  window.DeleteChildren(0);
}
BENCHMARK(InvalidateThousandControls)->Unit(benchmark::kMicrosecond);

void RepaintThreeHundredControls(benchmark::State& state) {
  HeadlessDesktop desktop;
  YControl window(desktop.Desktop(), YString("W"));
  KeepSize(window);
  window.SetSize({1000, 700});
  if (!window.CreateNativeWindow({0, 0, 999, 699}, false)) {
    state.SkipWithError("no window");
    return;
  }
  auto* panels = new YLineLayout(&window, YLineLayout::kHorizontal);
  int controls = 0;
  for (int p = 0; p < 20; ++p) {
    auto* panel = new YControl(&window, YString("P"));
    panel->SetLayoutRatio(1, 1);
    panel->SetLayoutBorder({2, 2});
    panels->AddControl(*panel);
    auto* boxes = new YLineLayout(panel, YLineLayout::kVertical);
    ++controls;
    for (int b = 0; b < 14; ++b) {
      auto* box = new YControl(panel, YString("B"));
      box->SetLayoutRatio(1, 1);
      box->SetLayoutBorder({1, 1});
      boxes->AddControl(*box);
      ++controls;
    }
  }
  window.LayoutWindow();
  YBitmap back({1000, 700});
  auto repaint = [&] {
    window.PaintWhole();
    window.PerformPaintDispatch(back);
  };
  desktop.style.recording = true;
  repaint();
  desktop.style.recording = false;
  const std::vector<BoxStyle::Drawn> drawn = desktop.style.drawn;
  CompareWithReference(
      state, [&](int) { repaint(); },
      [&](int) {
        YDrawerToYBitmap surface(&desktop.style, nullptr, &back);
        for (const BoxStyle::Drawn& call : drawn) {
          surface.SetClipRect(call.clip);
          surface.FillRectangle(call.box, call.colour, kPaintCopy);
          surface.Rectangle(call.box, 0xFF202020, kPaintCopy);
        }
        benchmark::DoNotOptimize(back.GetPixels());
      },
      1.0, 4);
  state.counters["controls"] = controls + 1;
  state.counters["painted"] = double(drawn.size());
  state.counters["ms"] = state.counters["ours_ns"].value / 1e6;
  window.DeleteChildren(0);
}
BENCHMARK(RepaintThreeHundredControls)->Unit(benchmark::kMillisecond);

}  // namespace
