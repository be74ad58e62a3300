// The analyzer's sonogram over a 1920 x 1080 plot through the software drawer. A steady frame of
// the open editor (one new analysis frame per paint, coloured and drawn with the ring's 17 strip
// blits) against one background blit of a whole 1920 x 1080 picture, the least a repaint of that
// plot costs; its share of one core at 40 paints a second is reported beside it. And a change of
// a display setting, which colours all 1080 rows again from the stored spectra, against a plain
// scalar loop doing the same arithmetic (decibels, floor, range maximum, palette) into a bitmap,
// then the same blit. Both in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "analyzer/engine/SpectrumAnalyzer.h"
#include "analyzer/engine/YSonogramLayer.h"
#include "bench/Comparison.h"
#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/YDrawerToYBitmap.h"
#include "gui/drawing/images/YBitmap.h"
#include "gui/editors/analysis/Sonogram.h"
#include "tests/gui/controls/display/DisplayFixtures.h"

namespace {

constexpr std::int32_t kWidth = 1920;
constexpr std::int32_t kHeight = 1080;

struct PlainStyle : YDrawerStyle {
  const YAlphaMask* GetIcon(std::int32_t, const YDrawOwner*, std::uint8_t) override { return nullptr; }
  const YBitmap* GetSymbol(std::int32_t, const YDrawOwner*, std::uint8_t) override { return nullptr; }
  const YFont* GetFont(std::int32_t, const YDrawOwner*, std::uint8_t) override { return nullptr; }
  std::uint32_t GetColor(std::int32_t, const YDrawOwner*, std::uint8_t) override { return 0xFFFFFFFFu; }
  std::uint32_t AdjustColor(std::uint32_t color, const YDrawOwner*, std::uint8_t) override { return color; }
  std::int32_t GetMetric(std::int32_t) override { return 0; }
  std::int32_t ScaleX(std::int32_t value) override { return value; }
  std::int32_t ScaleY(std::int32_t value) override { return value; }
  std::uint8_t GetTextShadowStrength(const YDrawOwner*) override { return 0; }
};

// Frames of a noise floor falling with frequency and a peak that moves from frame to frame.
struct NoiseSonogram : YSonogramLayer {
  std::mt19937 random{7};
  int frame = 0;
  YAnalyzerChannel fed;
  void FillSpectrum(float* s) override {
    std::uniform_real_distribution<float> noise(0.5f, 1.5f);
    for (int i = 0; i < kPoints; ++i) s[i] = noise(random) * 0.02f / (1.0f + i * 0.01f);
    s[(frame * 7) % kPoints] = 0.5f;
    ++frame;
  }
  void Frame() { OnSpectrumReady(fed); }
};

struct Scene {
  std::unique_ptr<YSpectrumAnalyzer> analyzer = std::make_unique<YSpectrumAnalyzer>();
  NoiseSonogram layer;
  Sonogram sonogram{layer};
  FakeElementOwner owner;
  PlainStyle style;
  YBitmap target{YSize{kWidth, kHeight}};
  YDrawerToYBitmap drawer{&style, nullptr, &target};
  YBitmap background{YSize{kWidth, kHeight}};
  double slope = 3.0;

  Scene() {
    analyzer->displayFloorDb = -60.0;
    layer.owner = analyzer.get();
    layer.display.slope = &slope;
    layer.SetVisible(true);
    owner.plot = YRect{0, 0, kWidth - 1, kHeight - 1};
    background.Fill(0x80203040);
    // Sized, then a full ring of frames.
    sonogram.Paint(owner, drawer);
    for (int i = 0; i < kHeight; ++i) {
      layer.Frame();
      if (i % 200 == 199) sonogram.Paint(owner, drawer);
    }
    sonogram.Paint(owner, drawer);
  }
  void BackgroundBlit() { drawer.BitBlt(owner.plot, background, YPoint{0, 0}, 255, kPaintAlphaBlend); }
};

void SteadyFrame(benchmark::State& state) {
  Scene scene;
  CompareWithReference(
      state,
      [&](int) {
        scene.layer.Frame();
        scene.sonogram.Paint(scene.owner, scene.drawer);
      },
      [&](int) { scene.BackgroundBlit(); }, 1.0, 16);
  const double perFrame = state.counters["ours_ns"];
  state.counters["core_percent_at_40fps"] = perFrame * 40.0 / 1e9 * 100.0;
}
BENCHMARK(SteadyFrame)->Unit(benchmark::kMillisecond);

// The same picture by a plain loop: every stored row to decibels over the floor, the maximum
// over the points each column covers, the palette, then one blit.
void NaiveColouring(const YSonogramLayer& layer, const std::uint32_t* colors, YBitmap& picture) {
  float levels[1024];
  const double perColumn = 1024.0 / kWidth;
  for (std::int32_t r = 0; r < layer.GetRowCount(); ++r) {
    const float* row = layer.GetRow(r);
    for (int i = 0; i < 1024; ++i) {
      const double tilt = std::exp(3.0 * 0.0011204639902226592 * i);
      const double db = 20.0 * std::log10(std::max(row[i] * tilt, 1e-10));
      levels[i] = static_cast<float>(std::clamp((db + 60.0) / 60.0, 0.0, 1.0));
    }
    for (std::int32_t x = 0; x < kWidth; ++x) {
      const auto p = std::min(static_cast<int>(x / (kWidth - 1.0) * 1023.0), 1022);
      const float v = perColumn <= 1.0 ? levels[p] : std::max(levels[p], levels[p + 1]);
      picture.SetPixel(x, r, Sonogram::PaletteColour(colors, v));
    }
  }
}

void RecolourAllRows(benchmark::State& state) {
  Scene scene;
  YBitmap picture{YSize{kWidth, kHeight}};
  int flip = 0;
  CompareWithReference(
      state,
      [&](int) {
        // A change of tilt colours every row again.
        scene.slope = (++flip % 2) != 0 ? 3.0 : 3.5;
        scene.sonogram.Paint(scene.owner, scene.drawer);
      },
      [&](int) {
        NaiveColouring(scene.layer, scene.analyzer->levelColors, picture);
        scene.drawer.BitBlt(scene.owner.plot, picture, YPoint{0, 0}, 255, kPaintAlphaBlend);
      },
      1.0, 2);
}
BENCHMARK(RecolourAllRows)->Unit(benchmark::kMillisecond);

}  // namespace
