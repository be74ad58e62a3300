// The piano keyboard's paint: a shown keyboard repaints at every GUI tick (40 a second), so its
// paint is part of the idle editor's cost. PianoPaint/1 and /16 paint the 128 keys of a 600 x 80
// keyboard at zoom 1 and 16 into a software drawer; the reference replays the drawer calls that
// paint made (clip, gradients, fills, label texts) on the same drawer over the same bitmap, so the
// ratio is what computing the keys and their colours adds (target: at most 1.2). "us" is the
// microseconds per paint, beside a budget of 1 ms.
#include <memory>
#include <vector>

#include "bench/Comparison.h"
#include "gui/controls/base/YControl.h"
#include "gui/controls/desktop/YDesktopControl.h"
#include "gui/controls/standard/YPianoKeyboard.h"
#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/YDrawerToYBitmap.h"
#include "gui/drawing/drawer/YOffsetDrawer.h"
#include "gui/drawing/fonts/YFont.h"
#include "gui/windows/YWindows.h"
#include "platform/windows/HeadlessWindowBackend.h"
#include "tests/gui/drawing/fonts/DejaVuSans.h"
#include "tests/support/StubStyle.h"

namespace {

// DejaVu Sans for every font and fixed colours.
class PianoStyle final : public StubStyle {
 public:
  PianoStyle() {
    YFont::StartFontEngine();
    loaded = LoadDejaVuSans(font, 12);
  }
  ~PianoStyle() override {
    font.Clear();
    YFont::StopFontEngine();
  }
  YFont* GetFont(std::int32_t, const YDrawOwner*, std::uint8_t) override { return &font; }
  std::uint32_t GetColor(std::int32_t index, const YDrawOwner*, std::uint8_t) override {
    return index == 2 ? 0xFFFF9030u : 0xFFE8F0F8u;
  }
  YFont font;
  bool loaded = false;
};

// Passes every call on and writes down the ones the piano makes.
class RecordingDrawer final : public YOffsetDrawer {
 public:
  struct Call {
    enum Kind { kClip, kFill, kGradient, kText } kind;
    YRect rect;
    std::uint32_t first = 0;
    std::uint32_t second = 0;
    std::int32_t direction = 0;
    const YFont* font = nullptr;
    YString text;
    std::uint8_t flags = 0;
    static Call Of(Kind kind, const YRect& rect, std::uint32_t first = 0, std::uint32_t second = 0,
                   std::int32_t direction = 0) {
      Call call;
      call.kind = kind;
      call.rect = rect;
      call.first = first;
      call.second = second;
      call.direction = direction;
      return call;
    }
  };
  explicit RecordingDrawer(YDrawer* inner) : YOffsetDrawer(inner, {}) {}
  void SetClipRect(const YRect& rect) override {
    calls.push_back(Call::Of(Call::kClip, rect));
    YOffsetDrawer::SetClipRect(rect);
  }
  void FillRectangle(const YRect& rect, std::uint32_t color, std::int32_t mode) override {
    calls.push_back(Call::Of(Call::kFill, rect, color));
    YOffsetDrawer::FillRectangle(rect, color, mode);
  }
  void FillRectangleGradient(const YRect& rect, std::uint32_t startColor, std::uint32_t endColor,
                             std::int32_t direction, std::int32_t mode) override {
    calls.push_back(Call::Of(Call::kGradient, rect, startColor, endColor, direction));
    YOffsetDrawer::FillRectangleGradient(rect, startColor, endColor, direction, mode);
  }
  using YDrawer::AlignedTextOut;
  void AlignedTextOut(const YFont& font, const YRect& rect, const YString& text, std::uint8_t textFlags,
                      std::uint32_t color, std::int32_t mode) override {
    Call call = Call::Of(Call::kText, rect, color);
    call.font = &font;
    call.text = text;
    call.flags = textFlags;
    calls.push_back(call);
    YOffsetDrawer::AlignedTextOut(font, rect, text, textFlags, color, mode);
  }
  std::vector<Call> calls;
};

void Replay(YDrawer& drawer, const std::vector<RecordingDrawer::Call>& calls) {
  for (const RecordingDrawer::Call& call : calls) {
    switch (call.kind) {
      case RecordingDrawer::Call::kClip: drawer.SetClipRect(call.rect); break;
      case RecordingDrawer::Call::kFill: drawer.FillRectangle(call.rect, call.first, kPaintAlphaBlend); break;
      case RecordingDrawer::Call::kGradient:
        drawer.FillRectangleGradient(call.rect, call.first, call.second, call.direction, kPaintAlphaBlend);
        break;
      case RecordingDrawer::Call::kText:
        drawer.AlignedTextOut(*call.font, call.rect, call.text, call.flags, call.first, kPaintAlphaBlend);
        break;
    }
  }
}

void PianoPaint(benchmark::State& state) {
  PianoStyle style;
  if (!style.loaded) {
    state.SkipWithError("no DejaVu Sans");
    return;
  }
  YDesktopControl::InstallAsRootControlFactory();
  {
    YWindowsModule module;
    module.InitializeGUI(std::make_unique<YWindowSystem>(std::make_unique<platform::HeadlessWindowBackend>()));
    YDesktopControl::Of(&module)->SetDefaultStyle(&style);
    YControl window(YDesktopControl::Of(&module), YString("W"));
    window.SetFlag(flags::kAskStretchFlags, false);
    window.SetFlag(flags::kGrowToMinimal, false);
    window.SetFlag(flags::kMoveToScreenCentre, false);
    window.SetSize({600, 80});
    if (!window.CreateNativeWindow({0, 0, 599, 79}, false)) {
      state.SkipWithError("no window");
      return;
    }
    auto* piano = new YPianoKeyboard(&window, YString("Piano"), YPianoKeyboard::kZoomer);
    piano->Place({0, 0}, {600, 80});
    window.LayoutWindow();
    while (piano->GetZoom() < state.range(0)) piano->OnZoomIn();
    piano->ScrollTo(300);
    YBitmap back({600, 80});
    YDrawerToYBitmap surface(&style, piano, &back);
    RecordingDrawer recorder(&surface);
    piano->Paint(recorder);
    const std::vector<RecordingDrawer::Call> calls = recorder.calls;
    CompareWithReference(
        state,
        [&](int) {
          piano->Paint(surface);
          benchmark::DoNotOptimize(back.GetPixels());
        },
        [&](int) {
          Replay(surface, calls);
          benchmark::DoNotOptimize(back.GetPixels());
        },
        1.0, 16);
    state.counters["calls"] = double(calls.size());
    state.counters["us"] = state.counters["ours_ns"].value / 1e3;
    window.DeleteChildren(0);
  }
  YWindowsModule::SetRootControlFactory(nullptr);
}
BENCHMARK(PianoPaint)->Arg(1)->Arg(16)->Unit(benchmark::kMicrosecond);

}  // namespace
