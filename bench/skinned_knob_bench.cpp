// The skinned knob's paint, the editor's most frequent repaint while a value is dragged: a strip
// of 128 frames of 64 x 64 with an arc and the units text, at scales 1 and 2, against one sliced
// blit of the same frame. And the font template's preparation at an unchanged scale (which must
// keep the face) against one after a scale change (which assigns it again).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "bench/Comparison.h"
#include "gui/binding/skinned/YSkinnedKnob.h"
#include "gui/controls/base/YControlFlags.h"
#include "gui/controls/desktop/YDesktopControl.h"
#include "gui/drawing/drawer/YBitmapLayout.h"
#include "gui/drawing/drawer/YDrawerToYBitmap.h"
#include "gui/windows/YWindows.h"
#include "platform/windows/HeadlessWindowBackend.h"
#include "tests/gui/controls/skinned/SkinnedFixtures.h"
#include "tests/support/StubStyle.h"
#include "values/YDoubleValue.h"

namespace {

std::uint32_t StripPixel(std::int32_t x, std::int32_t y) {
  const double dx = x - 31.5;
  const double dy = (y % 64) - 31.5;
  return dx * dx + dy * dy < 900.0 ? 0xFF000000u | std::uint32_t(y / 64) << 16 | 0x4060u : 0u;
}

struct KnobScene {
  explicit KnobScene(bool unitsInside) {
    YFont::StartFontEngine();
    YDesktopControl::InstallAsRootControlFactory();
    module.InitializeGUI(std::make_unique<YWindowSystem>(std::make_unique<platform::HeadlessWindowBackend>()));
    YDesktopControl::Of(&module)->SetDefaultStyle(&style);
    skin.Add("strip", 64, 64 * 128, StripPixel);
    skin.Add("arc", 64, 64, [](std::int32_t x, std::int32_t) { return x % 2 != 0 ? 0xFF40D0E0u : 0u; });
    window = std::make_unique<YControl>(YDesktopControl::Of(&module), YString("W"));
    auto* value = new YDoubleValue();
    value->SetNormalized(0.37);
    knob = new YSkinnedKnob(window.get(), YString("K"), value, true);
    ControlNode node;
    node.Text("image", "strip").Text("imagearc", "arc").Int("unitsinside", unitsInside ? 1 : 0);
    node.Text("font", "DejaVu Sans");
    node.Double("fontheight", 12);
    knob->ReadTemplate(*node, skin.repository);
  }
  ~KnobScene() {
    window.reset();
    YWindowsModule::SetRootControlFactory(nullptr);
    YFont::StopFontEngine();
  }
  StubStyle style;
  YWindowsModule module;
  FakeSkin skin;
  std::unique_ptr<YControl> window;
  YSkinnedKnob* knob = nullptr;
};

// The full knob, and for comparison the same knob without its text.
KnobScene& Scene(bool unitsInside) {
  static KnobScene full(true);
  static KnobScene imagesOnly(false);
  return unitsInside ? full : imagesOnly;
}

void KnobPaint(benchmark::State& state) {
  const double scale = double(state.range(0));
  KnobScene& scene = Scene(state.range(1) != 0);
  const std::int32_t side = std::int32_t(std::lround(64 * scale));
  scene.knob->Place({0, 0}, {side, side});
  scene.knob->SetScale(scale, scale);
  YBitmap target({side, side});
  YDrawerToYBitmap drawer(&scene.style, nullptr, &target);
  drawer.SetClipRect({0, 0, side - 1, side - 1});
  scene.knob->PaintBackground(drawer);
  YBitmap& strip = scene.skin.repository.Find(YString("strip"))->GetBitmap();
  const YRect frame{0, 47 * 64, 63, 47 * 64 + 63};
  CompareWithReference(
      state, [&](int) { scene.knob->PaintBackground(drawer); },
      [&](int) {
        drawer.PaintSlicedBitmap({0, 0, side - 1, side - 1}, strip, frame, YSize{0, 0}, kLayoutStretch,
                                 kLayoutStretch, kLayoutStretch, 255, 1, scale);
      },
      1.0, 16);
  benchmark::DoNotOptimize(target.GetPixels());
}
BENCHMARK(KnobPaint)->Args({1, 1})->Args({2, 1})->Args({1, 0})->Args({2, 0});

void PrepareFont(benchmark::State& state) {
  YFont::StartFontEngine();
  {
    YControlTemplateFont font;
    font.family = YString("DejaVu Sans");
    font.PrepareFont(1.0, 1.0);
    bool flip = false;
    CompareWithReference(
        state, [&](int) { font.PrepareFont(1.0, 1.0); },
        [&](int) {
          flip = !flip;
          font.PrepareFont(flip ? 1.5 : 1.0, flip ? 1.5 : 1.0);
        },
        1.0, 16);
  }
  YFont::StopFontEngine();
}
BENCHMARK(PrepareFont);

}  // namespace
