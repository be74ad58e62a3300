// The signal generator's displays.
// ViewerPaint: a software paint of the waveform viewer at 400 × 170 (the generator's render of
// 8192 samples, one sample a column, fill and line) against the generator's render alone, to
// show what the drawing adds.
// StepColumnMaxima: the step curve's column maxima at 200 and 1600 pixels against a plain maximum
// that walks all 8192 samples for every column (design target: at least 5 times faster).
// HarmonicBarsPaint: 64 harmonic bars on 800 pixels with their seven octave labels from the warm
// label cache against a fresh display each time, whose labels are rendered anew.
// EditorConstruction: a signal generator editor made, measured and laid out at 600 × 400 as in a
// window's first layout, painted whole once and deleted, against a plain control with as many
// plain children as the made editor has, made, laid out, painted and deleted the same way
// (design target: at most 3 times the reference).
#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "bench/Comparison.h"
#include "bench/HeadlessGui.h"
#include "gui/controls/base/YControl.h"
#include "gui/controls/base/YControlFlags.h"
#include "gui/controls/elements/YSignalGeneratorEditor.h"
#include "gui/controls/layouts/YLineLayout.h"
#include "gui/controls/desktop/YDesktopControl.h"
#include "gui/drawing/drawer/YDrawerToYBitmap.h"
#include "gui/drawing/images/YBitmap.h"
#include "gui/editors/modulators/YHarmonicBarsDisplay.h"
#include "gui/editors/modulators/YSignalGeneratorPanels.h"
#include "gui/editors/modulators/YSignalGeneratorViewer.h"
#include "gui/editors/modulators/YStepSequenceDisplay.h"
#include "gui/windows/YWindows.h"
#include "modulation/generator/YSignalGenerator.h"
#include "platform/windows/HeadlessWindowBackend.h"
#include "tests/gui/drawing/fonts/DejaVuSans.h"
#include "tests/gui/editors/modulators/PlotOwner.h"
#include "tests/support/StubStyle.h"

namespace {

struct HeadlessDesktop {
  HeadlessDesktop() {
    YDesktopControl::InstallAsRootControlFactory();
    module.InitializeGUI(std::make_unique<YWindowSystem>(std::make_unique<platform::HeadlessWindowBackend>()));
    YDesktopControl::Of(&module)->SetDefaultStyle(&style);
  }
  ~HeadlessDesktop() {
    YDesktopControl::Of(&module)->SetDefaultStyle(nullptr);
    YWindowsModule::SetRootControlFactory(nullptr);
  }
  StubStyle style;
  YWindowsModule module;
};

void ViewerPaint(benchmark::State& state) {
  HeadlessDesktop desktop;
  YControl window(YDesktopControl::Of(&desktop.module), YString("W"));
  window.SetSize({400, 170});
  auto* viewer = new YSignalGeneratorViewer(&window, YString("Viewer"));
  YSignalGenerator generator;
  generator.Edited.Shape = 7.5;
  viewer->SetGenerator(&generator);
  viewer->Place({0, 0}, {400, 170});
  viewer->UpdatePlacementTree();
  YBitmap back({400, 170});
  YDrawerToYBitmap drawer(&desktop.style, nullptr, &back);
  std::vector<float> render(YSignalGenerator::kLength);
  CompareWithReference(
      state,
      [&](int) {
        viewer->Paint(drawer);
        benchmark::ClobberMemory();
      },
      [&](int) {
        generator.RenderPreview(render.data());
        benchmark::ClobberMemory();
      },
      1.0, 16);
}
BENCHMARK(ViewerPaint)->Unit(benchmark::kMicrosecond);

void StepColumnMaxima(benchmark::State& state) {
  const auto pixels = static_cast<std::int32_t>(state.range(0));
  std::mt19937 random(3);
  std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
  std::vector<float> samples(YSignalGenerator::kLength);
  for (float& s : samples) s = noise(random);
  std::vector<float> ours(pixels), plain(pixels);
  CompareWithReference(
      state,
      [&](int) {
        YStepSequenceDisplay::ColumnMaxima(samples.data(), YSignalGenerator::kLength, pixels, 0, pixels, ours.data());
        benchmark::ClobberMemory();
      },
      [&](int) {
        // Every column looks at every sample and keeps those of its share.
        std::int64_t previous = -1;
        for (std::int32_t c = 0; c < pixels; ++c) {
          const std::int64_t j = static_cast<std::int64_t>(c) * YSignalGenerator::kLength / pixels;
          float best = samples[j];
          for (std::int64_t k = 0; k < YSignalGenerator::kLength; ++k) {
            if (c > 0 && k > previous && k <= j) best = std::max(best, samples[k]);
          }
          plain[c] = best;
          previous = j;
        }
        benchmark::ClobberMemory();
      },
      1.0, 4);
}
BENCHMARK(StepColumnMaxima)->Arg(200)->Arg(1600)->Unit(benchmark::kMicrosecond);

// Paints with DejaVu Sans and fixed bar and highlight colours.
struct LabelDrawer : YDrawerToYBitmap {
  LabelDrawer(YStyle* style, YBitmap* target, const YFont& labelFont)
      : YDrawerToYBitmap(style, nullptr, target), font(labelFont) {}
  const YFont* GetStyleFont(std::int32_t) override { return &font; }
  std::uint32_t GetStyleColor(std::int32_t index) override { return index == 4 ? 0xC0FF8040u : 0xFF40C0FFu; }
  const YFont& font;
};

void HarmonicBarsPaint(benchmark::State& state) {
  HeadlessDesktop desktop;
  YFont::StartFontEngine();
  YFont font;
  if (!LoadDejaVuSans(font, 13)) {
    state.SkipWithError("DejaVu Sans is missing");
    YFont::StopFontEngine();
    return;
  }
  PlotOwner owner;
  owner.plot = {0, 0, 799, 199};
  std::int32_t count = 64;
  float values[YHarmonicBarsDisplay::kMaxBars];
  for (std::int32_t i = 0; i < YHarmonicBarsDisplay::kMaxBars; ++i) values[i] = 1.0f / static_cast<float>(i + 1);
  YBitmap back({800, 200});
  {
    LabelDrawer drawer(&desktop.style, &back, font);
    YHarmonicBarsDisplay warm;
    warm.Values = values;
    warm.Count = &count;
    warm.Paint(owner, drawer);
    CompareWithReference(
        state,
        [&](int) {
          warm.Paint(owner, drawer);
          benchmark::ClobberMemory();
        },
        [&](int) {
          YHarmonicBarsDisplay cold;
          cold.Values = values;
          cold.Count = &count;
          cold.Paint(owner, drawer);
          benchmark::ClobberMemory();
        },
        1.0, 16);
  }
  font.Clear();
  YFont::StopFontEngine();
}
BENCHMARK(HarmonicBarsPaint)->Unit(benchmark::kMicrosecond);

std::int32_t CountDescendants(const YControl& control) {
  std::int32_t count = 0;
  for (const YControl* child : control.GetChildren()) count += 1 + CountDescendants(*child);
  return count;
}

void EditorConstruction(benchmark::State& state) {
  HeadlessGui<> gui({600, 400});
  YControl& window = *gui.window;
  window.SetFlag(flags::kAskStretchFlags, false);
  window.SetFlag(flags::kGrowToMinimal, false);
  window.SetFlag(flags::kMoveToScreenCentre, false);
  if (!gui.loaded || !window.CreateNativeWindow({0, 0, 599, 399}, false)) {
    state.SkipWithError("no font or no window");
    return;
  }
  YSignalGeneratorPanels::Install();
  YBitmap back({600, 400});
  const auto showOnce = [&](YControl* made) {
    // Measured and laid out as a window shown for the first time: without it nothing inside is
    // placed or painted.
    window.SetFlag(flags::kMinimalSizesValid, false);
    window.LayoutWindow();
    made->Place({0, 0}, {600, 400});
    made->UpdatePlacementTree();
    window.PaintWhole();
    window.PerformPaintDispatch(back);
    benchmark::DoNotOptimize(back.GetPixels());
    delete made;
  };
  std::int32_t descendants = 0;
  {
    YSignalGeneratorEditor probe(&window, YString("Generator"));
    descendants = CountDescendants(probe);
  }
  CompareWithReference(
      state, [&](int) { showOnce(new YSignalGeneratorEditor(&window, YString("Generator"))); },
      [&](int) {
        // Laid out in one column, so each child has a size and is painted.
        auto* plain = new YControl(&window, YString("Generator"));
        auto* column = new YLineLayout(plain, YLineLayout::kVertical);
        for (std::int32_t i = 0; i < descendants; ++i) {
          auto* child = new YControl(plain, YString("Child"));
          child->SetLayoutRatio(1, 1);
          column->AddControl(*child);
        }
        showOnce(plain);
      },
      1.0, 4);
  state.counters["controls"] = descendants + 1;
  YSignalGeneratorEditor::SetBuilder(nullptr);
}
BENCHMARK(EditorConstruction)->Unit(benchmark::kMicrosecond);

}  // namespace
