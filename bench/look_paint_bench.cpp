// The textured style's painting by look kind, in the built-in "Neon" style.
// FullRepaint/1 and /2: a full software repaint of a 1200 x 800 window (2400 x 1600 at scale 2)
// of about 200 controls of all kinds (a captioned window of eight captioned panels, each with
// buttons, check boxes, trackers, knobs, a vertical tracker, value buttons, a switcher, a progress
// bar, a scroll bar and an edit) against replaying the drawer calls that very repaint made, on the
// same kind of drawer over the same bitmap: the ratio is what the style and the paint walk add to
// the drawing itself. "ms" is the repaint's absolute time beside the 8 ms budget.
// FullRepaintAgainstBlits/1 and /2: the same repaint against composing the scene from each
// control's pre-rendered bitmap (its pixels as the first repaint left them, taken once), the
// window's copied and every other control's alpha-blended over it in paint order.
// CaptionText: the caption painter (look, decoration, clip, state alphas, font, centring) against
// drawing the same text into the same rectangle with AlignedTextOut alone.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/Comparison.h"
#include "gui/controls/base/YWindowPaintTarget.h"
#include "gui/controls/desktop/YDesktopControl.h"
#include "gui/controls/looks/YCaptionDecoration.h"
#include "gui/controls/looks/YCaptionPanel.h"
#include "gui/controls/looks/YCaptionTextPainter.h"
#include "gui/controls/looks/YStandardControlLooks.h"
#include "gui/controls/standard/YButton.h"
#include "gui/controls/standard/YCheckBox.h"
#include "gui/controls/standard/YEdit.h"
#include "gui/controls/standard/YKnob.h"
#include "gui/controls/standard/YPanel.h"
#include "gui/controls/standard/YProgressBar.h"
#include "gui/controls/standard/YScrollBar.h"
#include "gui/controls/standard/YSwitcher.h"
#include "gui/controls/standard/YTracker.h"
#include "gui/controls/standard/YValueButton.h"
#include "gui/controls/standard/YVerticalTracker.h"
#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/YDrawerToYBitmap.h"
#include "gui/drawing/fonts/YFont.h"
#include "gui/windows/GPUSettings.h"
#include "gui/windows/YWindows.h"
#include "platform/windows/HeadlessWindowBackend.h"
#include "tests/gui/styles/StyleTestSupport.h"
#include "tests/support/TemporaryFolder.h"
#include "values/YDoubleValue.h"

namespace {

using Call = std::function<void(YDrawer&)>;

// Paints into the bitmap and writes every drawing call down for the replay. Images and fonts are
// the style's and the controls', alive for the whole benchmark.
class RecordingSurface final : public YDrawerToYBitmap {
 public:
  // The list is borrowed, so it must outlive the recorder; the recorded calls themselves do not
  // refer to the recorder and can be replayed after it is gone.
  RecordingSurface(YDrawerStyle* style, YBitmap* target, std::vector<Call>& calls)
      : YDrawerToYBitmap(style, nullptr, target), calls(calls) {}

  void SetClipRect(const YRect& rect) override {
    // Each override first stores the call, then runs the bitmap drawer's own version by its
    // qualified name. Recording therefore still paints, and the base call does not come back into
    // the override.
    calls.push_back([rect](YDrawer& d) { d.SetClipRect(rect); });
    YDrawerToYBitmap::SetClipRect(rect);
  }
  void PatBlt(const YRect& rect, const YBitmap& pattern, const YRect& source, std::uint32_t opacity,
              std::int32_t mode) override {
    // The copying capture stores the rectangles by value although they arrive as references, so
    // the call survives the caller's temporaries. Only the bitmap is held by reference, which
    // spares copying its pixels but requires it to live as long as the list.
    calls.push_back([=, &pattern](YDrawer& d) { d.PatBlt(rect, pattern, source, opacity, mode); });
    YDrawerToYBitmap::PatBlt(rect, pattern, source, opacity, mode);
  }
  void BitBlt(const YRect& rect, const YBitmap& source, YPoint origin, std::uint32_t opacity,
              std::int32_t mode) override {
    calls.push_back([=, &source](YDrawer& d) { d.BitBlt(rect, source, origin, opacity, mode); });
    YDrawerToYBitmap::BitBlt(rect, source, origin, opacity, mode);
  }
  void AlphaMask(const YRect& rect, const YAlphaMask& mask, YPoint origin, std::uint32_t color,
                 std::int32_t mode) override {
    // The mask follows the same rule as the bitmaps: it is referenced, not copied, and must still
    // exist at replay.
    calls.push_back([=, &mask](YDrawer& d) { d.AlphaMask(rect, mask, origin, color, mode); });
    YDrawerToYBitmap::AlphaMask(rect, mask, origin, color, mode);
  }
  void StretchBlt(const YRect& rect, const YBitmap& source, const YRect& sourceRect, std::uint32_t opacity,
                  std::int32_t mode) override {
    calls.push_back([=, &source](YDrawer& d) { d.StretchBlt(rect, source, sourceRect, opacity, mode); });
    YDrawerToYBitmap::StretchBlt(rect, source, sourceRect, opacity, mode);
  }
  void StretchBlt(const YRectF& rect, const YBitmap& source, const YRect& sourceRect, std::uint32_t opacity,
                  std::int32_t mode) override {
    // The captured rectangle keeps its YRectF type, so the replay picks this overload again and
    // not the one for whole pixels.
    calls.push_back([=, &source](YDrawer& d) { d.StretchBlt(rect, source, sourceRect, opacity, mode); });
    YDrawerToYBitmap::StretchBlt(rect, source, sourceRect, opacity, mode);
  }
  void StretchBltH(const YRect& rect, const YBitmap& source, const YRect& sourceRect, std::uint32_t opacity,
                   std::int32_t mode) override {
    calls.push_back([=, &source](YDrawer& d) { d.StretchBltH(rect, source, sourceRect, opacity, mode); });
    YDrawerToYBitmap::StretchBltH(rect, source, sourceRect, opacity, mode);
  }
  void StretchBltV(const YRect& rect, const YBitmap& source, const YRect& sourceRect, std::uint32_t opacity,
                   std::int32_t mode) override {
    calls.push_back([=, &source](YDrawer& d) { d.StretchBltV(rect, source, sourceRect, opacity, mode); });
    YDrawerToYBitmap::StretchBltV(rect, source, sourceRect, opacity, mode);
  }
  void RotatedBlt(const YRect& rect, const YBitmap& source, const YRect& sourceRect, float angle,
                  std::uint32_t opacity, std::int32_t mode) override {
    calls.push_back([=, &source](YDrawer& d) { d.RotatedBlt(rect, source, sourceRect, angle, opacity, mode); });
    YDrawerToYBitmap::RotatedBlt(rect, source, sourceRect, angle, opacity, mode);
  }
  void StretchBltArc(const YRect& rect, const YBitmap& source, const YRect& sourceRect, double start, double end,
                     std::uint32_t opacity, std::int32_t mode) override {
    calls.push_back([=, &source](YDrawer& d) { d.StretchBltArc(rect, source, sourceRect, start, end, opacity, mode); });
    YDrawerToYBitmap::StretchBltArc(rect, source, sourceRect, start, end, opacity, mode);
  }
  using YDrawer::AlignedTextOut;
  void AlignedTextOut(const YFont& font, const YRect& rect, const YString& text, std::uint8_t flags,
                      std::uint32_t color, std::int32_t mode) override {
    // The text is copied because it may be a temporary of the painting control, while the font is
    // referenced and must outlive the list.
    calls.push_back([=, &font](YDrawer& d) { d.AlignedTextOut(font, rect, text, flags, color, mode); });
    YDrawerToYBitmap::AlignedTextOut(font, rect, text, flags, color, mode);
  }
  void Line(YPoint from, YPoint to, const YPen& pen) override {
    // The pen is captured by value along with both points, so a pen built just for this line is no
    // concern at replay.
    calls.push_back([=](YDrawer& d) { d.Line(from, to, pen); });
    YDrawerToYBitmap::Line(from, to, pen);
  }
  void Rectangle(const YRect& rect, std::uint32_t color, std::int32_t mode) override {
    calls.push_back([=](YDrawer& d) { d.Rectangle(rect, color, mode); });
    YDrawerToYBitmap::Rectangle(rect, color, mode);
  }
  void FillRectangle(const YRect& rect, std::uint32_t color, std::int32_t mode) override {
    calls.push_back([=](YDrawer& d) { d.FillRectangle(rect, color, mode); });
    YDrawerToYBitmap::FillRectangle(rect, color, mode);
  }
  void RoundRectangle(const YRect& rect, std::int32_t corner, std::uint32_t color, std::int32_t mode) override {
    calls.push_back([=](YDrawer& d) { d.RoundRectangle(rect, corner, color, mode); });
    YDrawerToYBitmap::RoundRectangle(rect, corner, color, mode);
  }
  void FillRoundRectangle(const YRect& rect, std::int32_t corner, std::uint32_t color, std::int32_t mode) override {
    calls.push_back([=](YDrawer& d) { d.FillRoundRectangle(rect, corner, color, mode); });
    YDrawerToYBitmap::FillRoundRectangle(rect, corner, color, mode);
  }
  void FillCircle(YPoint centre, std::int32_t radius, std::uint32_t color, std::int32_t mode) override {
    calls.push_back([=](YDrawer& d) { d.FillCircle(centre, radius, color, mode); });
    YDrawerToYBitmap::FillCircle(centre, radius, color, mode);
  }
  void FillTriangle(YPoint a, YPoint b, YPoint c, std::uint32_t color, std::int32_t mode) override {
    calls.push_back([=](YDrawer& d) { d.FillTriangle(a, b, c, color, mode); });
    YDrawerToYBitmap::FillTriangle(a, b, c, color, mode);
  }

 private:
  std::vector<Call>& calls;
};

// The value is set by its normalized position, so callers need not know the range: 0.5 is the
// middle whatever the limits are. The object is allocated here and handed to the control being
// built.
YDoubleValue* ValueAt(double position) {
  auto* value = new YDoubleValue();
  value->SetNormalized(position);
  return value;
}

// The headless desktop with the Neon style and the window of controls.
struct Scene {
  // Builds in order of dependence: fonts, the root control factory, the window system, the looks
  // and the style, and only then the window and its controls. A failure to create the native
  // window leaves ready false, which callers must check before painting.
  explicit Scene(double dpi) {
    // The window follows the monitor's scale.
    GetGPUSettings().highDpi = true;
    StartStyleFonts(fonts);
    YDesktopControl::InstallAsRootControlFactory();
    auto owned = std::make_unique<platform::HeadlessWindowBackend>();
    // The plain pointer is taken before ownership moves to the window system below; it is needed
    // later to change the DPI.
    backend = owned.get();
    // Room for the window at scale 2.
    backend->SetWorkArea({0, 0, 2600, 1800});
    module.InitializeGUI(std::make_unique<YWindowSystem>(std::move(owned)));
    YStandardControlLooks::InstallIfNone();
    const std::string library = ReadStyleFile(KELVORY_BUILT_IN_STYLE);
    StoreBuiltInStyle(library);
    neon = ReadStyle(library);
    // The desktop receives a plain pointer while neon keeps ownership, so the destructor must take
    // the default style away before it frees the style.
    YDesktopControl::Of(&module)->SetDefaultStyle(neon.get());
    window = std::make_unique<YControl>(YDesktopControl::Of(&module), YString("Looks"));
    window->SetControlType(style::kLookWindow);
    window->SetCaption("Kelvory", 2);
    window->SetFlag(flags::kAskStretchFlags, false);
    window->SetFlag(flags::kGrowToMinimal, false);
    window->SetFlag(flags::kMoveToScreenCentre, false);
    window->SetSize({1200, 800});
    // Rectangles here include their last pixel, so 0 to 1199 by 0 to 799 is the 1200 x 800 window.
    // Returning early still leaves a constructed object, and the destructor runs as usual.
    if (!window->CreateNativeWindow({0, 0, 1199, 799}, false)) return;
    for (int p = 0; p < 8; ++p) BuildPanel(p);
    window->LayoutWindow();
    // 96 DPI is scale 1. For scale 2 the window is first laid out at 96 and then switched to 192;
    // the minimal sizes are marked invalid before the second layout so that those measured at the
    // old scale are not reused.
    if (dpi != 96.0) {
      backend->SetSystemDpi(dpi);
      window->SetFlag(flags::kMinimalSizesValid, false);
      window->LayoutWindow();
    }
    // The bitmap takes its size only after the scale change, so it matches the final window: 2400
    // x 1600 at scale 2.
    back.SetSize(window->GetSize());
    ready = true;
  }
  // The window goes first because its controls paint with the style and refer to checked. The
  // default style is then cleared before neon is freed, and the fonts are stopped last.
  ~Scene() {
    window.reset();
    YDesktopControl::Of(&module)->SetDefaultStyle(nullptr);
    neon.reset();
    YWindowsModule::SetRootControlFactory(nullptr);
    StopStyleFonts();
  }
  void BuildPanel(int p) {
    auto* panel = new YPanel(window.get(), YString("Panel"), true);
    panel->SetCaption("Band", 1);
    // Panels stand in two rows of four. Panel 5 is in column 1, row 1, at (306, 416); at 286 x 366
    // the panels leave gaps of 10 pixels and end at 1184 x 782, inside the window.
    const YPoint at{10 + (p % 4) * 296, 40 + (p / 4) * 376};
    panel->Place(at, {286, 366});
    const auto place = [](YControl* control, int x, int y, int w, int h) { control->Place({x, y}, {w, h}); };
    for (int i = 0; i < 4; ++i)
      place(new YButton(panel, YString("B"), YCaptionRef("Apply", YCaption::kSingleLineCentred)), 8 + i * 68, 28, 64, 24);
    for (int i = 0; i < 2; ++i) {
      // All sixteen check boxes refer to the one checked member, so the scene must stay at its
      // address while the window exists.
      auto* box = new YCheckBox(panel, YString("C"), YCaptionRef("Bypass", 0), YBoolRef::Shared(&checked));
      place(box, 8 + i * 136, 60, 130, 22);
    }
    for (int i = 0; i < 2; ++i) place(new YTracker(panel, YString("T"), ValueAt(0.25 + 0.5 * i), true), 8, 90 + i * 26, 200, 20);
    // The knobs stand at 0.2, 0.5 and 0.8 of their range, so each paints a different angle or
    // frame instead of one repeated state.
    for (int i = 0; i < 3; ++i) {
      auto* knob = new YKnob(panel, YString("K"), ValueAt(0.2 + 0.3 * i), true);
      knob->SetLabel(YCaptionRef("Gain", 0));
      place(knob, 8 + i * 70, 146, 64, 72);
    }
    place(new YVerticalTracker(panel, YString("V"), ValueAt(0.6), true), 240, 90, 24, 130);
    for (int i = 0; i < 3; ++i) place(new YValueButton(panel, YString("VB"), ValueAt(0.1 * i), true), 8 + i * 90, 226, 84, 22);
    place(new YSwitcher(panel, YString("S"), ValueAt(0.5), true, true), 8, 254, 130, 22);
    auto* progress = new YProgressBar(panel);
    progress->SetProgress(40);
    place(progress, 146, 254, 130, 22);
    place(new YScrollBar(panel, YString("SB"), 1, 0, 100, 30, 25), 8, 284, 268, 14);
    place(new YEdit(panel, YString("E"), YString("Kelvory"), false), 8, 306, 268, 24);
  }
  // A full software repaint of the window into the back bitmap.
  void Repaint() {
    // PaintWhole has to come before the dispatch in each pass: it asks for the entire window,
    // where the dispatch alone would have only what changed since the last pass.
    window->PaintWhole();
    window->PerformPaintDispatch(back);
    benchmark::DoNotOptimize(back.GetPixels());
  }
  // Counts the control itself and everything below it. The scene builds 161 directly, the window
  // plus eight panels of 19 controls each; children that controls create for themselves come on
  // top.
  std::int32_t CountControls(const YControl& control) const {
    std::int32_t count = 1;
    for (const YControl* child : control.GetChildren()) count += CountControls(*child);
    return count;
  }

  // Members are destroyed in reverse order, so the font folder, declared first, outlasts the
  // module and everything that paints.
  TemporaryFolder fonts;
  YWindowsModule module;
  platform::HeadlessWindowBackend* backend = nullptr;
  std::unique_ptr<YTexturedStyle> neon;
  std::unique_ptr<YControl> window;
  std::int8_t checked = 1;
  YBitmap back;
  bool ready = false;
};

// The scene at the benchmark's scale, painted once; null (the benchmark skipped) without a window.
std::unique_ptr<Scene> PaintedScene(benchmark::State& state) {
  // The benchmark argument is the scale: 1 gives 96 DPI and 2 gives 192.
  auto scene = std::make_unique<Scene>(96.0 * double(state.range(0)));
  if (!scene->ready) {
    state.SkipWithError("no window");
    return nullptr;
  }
  // This first paint keeps one-time work out of the timing and fills the back bitmap, from which
  // KeepControlBitmaps later copies.
  scene->Repaint();
  return scene;
}

void FullRepaint(benchmark::State& state) {
  const std::unique_ptr<Scene> painted = PaintedScene(state);
  if (painted == nullptr) return;
  Scene& scene = *painted;
  YControl& window = *scene.window;
  // The same repaint once more, written down.
  std::vector<Call> calls;
  {
    RecordingSurface recorder(scene.neon->GetStyleForWindow(&window), &scene.back, calls);
    YWindowPaintTarget* target = window.GetPaintTarget();
    // The recorder stands in as the window's drawer while the tree paints itself. It must be
    // detached before the block ends, or the paint target would keep a pointer to a destroyed
    // object.
    target->SetWindowDrawer(&recorder);
    // The same whole-window repaint as Scene::Repaint, but taken step by step, because
    // PerformPaintDispatch is given a bitmap and not a drawer.
    window.PaintWhole();
    window.PropagatePaintArea(nullptr);
    window.PaintTree();
    target->SetWindowDrawer(nullptr);
  }
  CompareWithReference(
      state, [&](int) { scene.Repaint(); },
      [&](int) {
        // Each replay starts with a fresh drawer, so no clip left by the previous pass affects it;
        // the recorded calls set their own clips as they go.
        YDrawerToYBitmap surface(scene.neon->GetStyleForWindow(&window), nullptr, &scene.back);
        for (const Call& call : calls) call(surface);
        benchmark::DoNotOptimize(scene.back.GetPixels());
      },
      1.0, 2);
  state.counters["controls"] = scene.CountControls(window);
  state.counters["width"] = window.GetSize().width;
  state.counters["calls"] = double(calls.size());
  // The ours_ns counter is filled in by CompareWithReference, so this line must stay after it.
  // Dividing nanoseconds by 1e6 gives milliseconds.
  state.counters["ms"] = state.counters["ours_ns"].value / 1e6;
}
BENCHMARK(FullRepaint)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// A control's pixels at its place in the window, kept in a bitmap of its own.
struct ControlBitmap {
  // In window coordinates with the last pixel included: a 64 x 24 control at (18, 68) has {18, 68,
  // 81, 91}.
  YRect rect;
  std::unique_ptr<YBitmap> bitmap;
};

// Visits a control before its children, so the list is in paint order with the window first. A
// control without area is left out, but its children are still visited.
void KeepControlBitmaps(const YControl& control, const YBitmap& scene, std::vector<ControlBitmap>& kept) {
  const YPoint at = control.GetWindowPosition();
  const YSize size = control.GetSize();
  if (size.width > 0 && size.height > 0) {
    auto bitmap = std::make_unique<YBitmap>(size);
    YDrawerToYBitmap copier(nullptr, nullptr, bitmap.get());
    copier.SetClipRect({0, 0, size.width - 1, size.height - 1});
    // Copies from the finished scene, so a parent's bitmap also holds the pixels of the children
    // over it. The copy mode takes them as they are, without blending into the new bitmap.
    copier.BitBlt({0, 0, size.width - 1, size.height - 1}, scene, at, 255, kPaintCopy);
    kept.push_back({{at.x, at.y, at.x + size.width - 1, at.y + size.height - 1}, std::move(bitmap)});
  }
  for (const YControl* child : control.GetChildren()) KeepControlBitmaps(*child, scene, kept);
}

void FullRepaintAgainstBlits(benchmark::State& state) {
  const std::unique_ptr<Scene> painted = PaintedScene(state);
  if (painted == nullptr) return;
  Scene& scene = *painted;
  YControl& window = *scene.window;
  std::vector<ControlBitmap> kept;
  // The bitmaps are cut out once, before the timing starts, so the reference pays for composing
  // alone and not for preparing them.
  KeepControlBitmaps(window, scene.back, kept);
  const YSize size{scene.back.GetWidth(), scene.back.GetHeight()};
  CompareWithReference(
      state, [&](int) { scene.Repaint(); },
      [&](int) {
        YDrawerToYBitmap surface(scene.neon->GetStyleForWindow(&window), nullptr, &scene.back);
        surface.SetClipRect({0, 0, size.width - 1, size.height - 1});
        bool first = true;
        for (const ControlBitmap& control : kept) {
          // The window's bitmap is the first entry and is copied, which wipes out what the
          // previous pass left. The others are blended over it at full opacity, parents before
          // their children.
          surface.BitBlt(control.rect, *control.bitmap, {0, 0}, 255, first ? kPaintCopy : kPaintAlphaBlend);
          first = false;
        }
        benchmark::DoNotOptimize(scene.back.GetPixels());
      },
      1.0, 2);
  // Counts the bitmaps kept, so controls without area are missing here, unlike in the count
  // FullRepaint reports.
  state.counters["controls"] = double(kept.size());
  state.counters["ms"] = state.counters["ours_ns"].value / 1e6;
}
BENCHMARK(FullRepaintAgainstBlits)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void CaptionText(benchmark::State& state) {
  Scene scene(96.0);
  if (!scene.ready) {
    state.SkipWithError("no window");
    return;
  }
  YControl& window = *scene.window;
  // The cast is unchecked: it relies on the scene's style giving a YTexturedStyle for its windows,
  // which the caption painter needs.
  auto* style = static_cast<YTexturedStyle*>(scene.neon->GetStyleForWindow(&window));
  auto* decoration = static_cast<YCaptionDecoration*>(window.GetAttachment(YCaptionDecoration::kTag));
  // Without a decoration or its panel there is no caption row to time, so the benchmark is skipped
  // before anything is recorded.
  if (decoration == nullptr || decoration->GetPanel() == nullptr) {
    state.SkipWithError("no caption row");
    return;
  }
  // Where and how the caption painter draws: recorded once.
  std::vector<Call> calls;
  {
    RecordingSurface recorder(style, &scene.back, calls);
    PaintCaptionText(*style, window, recorder);
  }
  // Both sides draw through this one surface, made ahead of the timing, so setting up a drawer is
  // not part of either figure.
  YDrawerToYBitmap surface(style, &window, &scene.back);
  CompareWithReference(
      state, [&](int) { PaintCaptionText(*style, window, surface); },
      [&](int) {
        // The text alone, without the clip the painter sets and gives back.
        for (const Call& call : calls) call(surface);
      },
      1.0, 64);
  state.counters["calls"] = double(calls.size());
}
BENCHMARK(CaptionText)->Unit(benchmark::kMicrosecond);

}  // namespace
