// The envelope view over 10 000 points: painting (repaints of an unchanged envelope) with the fill on a 1600 x 800 plot (the curve
// and fill alone, and with every handle) against PaintHorizontalPolyLine of the same points; the
// per-column block evaluation against evaluating the curve column by column (20 and 10 000 points); a point hit test
// against a plain linear distance scan; a CSV import of 100 000 lines against reading its numbers;
// the level curve of a 10-minute sample against a plain peak loop; naming 500 presets by their
// thumbnails against restoring them.
// Both sides of each in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "bench/Comparison.h"
#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/YDrawerToYBitmap.h"
#include "gui/drawing/images/YBitmap.h"
#include "foundation/streams/YMemoryStream.h"
#include "dsp/samples/YSampleBuffer.h"
#include "gui/editors/graph/EnvelopeCsv.h"
#include "gui/editors/graph/SampleLevels.h"
#include "foundation/text/YCaption.h"
#include "storage/tree/YXMLItem.h"
#include "gui/editors/graph/YGraphView.h"
#include "gui/controls/desktop/YDesktopControl.h"
#include "gui/windows/YWindowSystem.h"
#include "gui/windows/YWindows.h"
#include "platform/windows/HeadlessWindowBackend.h"
#include "tests/support/StubStyle.h"

namespace {

constexpr std::int32_t kPoints = 10000;

class PlainStyle final : public StubStyle {
 public:
  std::uint32_t GetColor(std::int32_t, const YDrawOwner*, std::uint8_t) override { return 0xFFC0D0E0u; }
};

void FillPoints(YEnvelope& envelope, std::int32_t points = kPoints) {
  for (std::int32_t i = 0; i < points; ++i) {
    envelope.AddPoint(i / double(points - 1), 0.5 + 0.4 * std::sin(i * 0.01) * std::cos(i * 0.0007));
  }
  envelope.Update();
}

// A 1600 x 800 editor over a headless window with a view of 10 000 points.
struct Scene {
  Scene() {
    YDesktopControl::InstallAsRootControlFactory();
    module.InitializeGUI(std::make_unique<YWindowSystem>(std::make_unique<platform::HeadlessWindowBackend>()));
    YDesktopControl::Of(&module)->SetDefaultStyle(&style);
    window = std::make_unique<YControl>(YDesktopControl::Of(&module), YString::Literal("W"));
    window->SetFlag(flags::kAskStretchFlags, false);
    window->SetFlag(flags::kGrowToMinimal, false);
    window->SetFlag(flags::kMoveToScreenCentre, false);
    window->SetSize({1600, 800});
    created = window->CreateNativeWindow({0, 0, 1599, 799}, false);
    window->LayoutWindow();
    editor = new YGraphEditor(window.get(), YString::Literal("Graph"));
    editor->HideAxesAndZoomers();
    editor->Place({0, 0}, {1600, 800});
    editor->UpdatePlacementTree();
    FillPoints(*view.GetEnvelope());
    editor->AddGraph(view, true);
    view.UpdateMapping(*editor);
  }
  ~Scene() {
    window.reset();
    YWindowsModule::SetRootControlFactory(nullptr);
  }

  PlainStyle style;
  YWindowsModule module;
  std::unique_ptr<YControl> window;
  YGraphEditor* editor = nullptr;
  YGraphEditor::GraphView view;
  bool created = false;
};

void Paint(benchmark::State& state, bool handles) {
  Scene scene;
  if (!scene.created) {
    state.SkipWithError("no window");
    return;
  }
  if (!handles) scene.view.Flags &= std::uint8_t(~YDisplayElement::kTakesInput);
  YBitmap back;
  back.SetSize({1600, 800});
  YDrawerToYBitmap drawer(&scene.style, scene.editor, &back);
  std::vector<YPointF> line;
  for (const YControlPoint* point : scene.view.GetEnvelope()->Points) {
    line.push_back({scene.view.XToPixel(point->X), scene.view.YToPixel(point->Y)});
  }
  const YPen pen{0xC8C0D0E0u, drawer.ScaleX(2), kPaintAlphaBlend};
  state.SetLabel(handles ? "curve, fill and handles vs a poly-line of the points"
                         : "curve and fill vs a poly-line of the points");
  CompareWithReference(
      state, [&](int) { scene.view.Paint(*scene.editor, drawer); },
      [&](int) { drawer.PaintHorizontalPolyLine(std::span<const YPointF>(line), pen, YPoint{}); }, 1.0, 8);
}
void PaintCurveAndFill(benchmark::State& state) { Paint(state, false); }
void PaintWithHandles(benchmark::State& state) { Paint(state, true); }
BENCHMARK(PaintCurveAndFill)->Unit(benchmark::kMicrosecond);
BENCHMARK(PaintWithHandles)->Unit(benchmark::kMicrosecond);

void ColumnEvaluation(benchmark::State& state) {
  YEnvelope envelope;
  FillPoints(envelope, static_cast<std::int32_t>(state.range(0)));
  YEnvelopeCurve curve;
  curve.Build(envelope, true, true);
  constexpr std::int32_t kColumns = 1600;
  std::vector<double> samples(kColumns);
  const double step = 1.0 / kColumns;
  double sink = 0.0;
  state.SetLabel("1600 columns of range(0) points: block evaluation vs the value at each column");
  CompareWithReference(
      state,
      [&](int) {
        curve.FillRamp(samples.data(), 0.0, step, kColumns);
        sink += samples[kColumns / 2];
      },
      [&](int) {
        for (std::int32_t k = 0; k < kColumns; ++k) samples[k] = curve.GetValue(k * step);
        sink += samples[kColumns / 2];
      },
      kColumns, 64);
  benchmark::DoNotOptimize(sink);
}
BENCHMARK(ColumnEvaluation)->Arg(20)->Arg(kPoints)->Unit(benchmark::kMicrosecond);

void HitTest(benchmark::State& state) {
  Scene scene;
  const YEnvelope& envelope = *scene.view.GetEnvelope();
  // A pointer above the plot: both sides scan every point.
  const YPoint at{800, -100};
  std::int64_t sink = 0;
  state.SetLabel("10 000 points: HitPoint vs a plain scan of pixel distances");
  CompareWithReference(
      state, [&](int) { sink += scene.view.HitPoint(*scene.editor, false, at.x, at.y); },
      [&](int) {
        std::int32_t found = -1;
        for (std::int32_t i = 0; i < envelope.GetCount() && found < 0; ++i) {
          const YControlPoint& p = envelope.GetPoint(i);
          const double dx = scene.view.XToPixel(p.X) - at.x, dy = scene.view.YToPixel(p.Y) - at.y;
          if (std::fabs(dx) <= 6 && std::fabs(dy) <= 6) found = i;
        }
        sink += found;
      },
      1.0, 32);
  benchmark::DoNotOptimize(sink);
}
BENCHMARK(HitTest)->Unit(benchmark::kMicrosecond);

// 100 000 CSV lines: the whole import (read, clamp, one sort and update) against reading the same
// values with StringToDouble alone.
void CsvImport(benchmark::State& state) {
  constexpr std::int32_t kLines = 100000;
  std::string text;
  std::vector<std::pair<std::string, std::string>> fields;
  for (std::int32_t i = 0; i < kLines; ++i) {
    fields.emplace_back(std::to_string((i * 7919 % kLines) / double(kLines)), std::to_string(0.5 + 0.4 * std::sin(i * 0.01)));
    text += fields.back().first + ";" + fields.back().second + "\r\n";
  }
  YGraphEditor::GraphView view;
  double sink = 0.0;
  state.SetLabel("100 000 lines: Import vs StringToDouble of the same fields");
  CompareWithReference(
      state,
      [&](int) {
        YMemoryStream stream;
        stream.Attach(text.data(), std::int64_t(text.size()));
        sink += envelope_csv::Import(view, stream, true);
      },
      [&](int) {
        for (const auto& [x, y] : fields)
          sink += StringToDouble(YString::FromLatin1(x.c_str())) + StringToDouble(YString::FromLatin1(y.c_str()));
      },
      kLines, 1);
  benchmark::DoNotOptimize(sink);
}
BENCHMARK(CsvImport)->Unit(benchmark::kMillisecond);

// The level curve of 10 minutes at 48 kHz in 10 ms intervals (60 000 points) against a plain loop
// taking the largest magnitude of each interval of the same samples.
void SampleLevels(benchmark::State& state) {
  constexpr std::int32_t kFrames = 48000 * 600, kInterval = 480;
  YSampleBuffer sample;
  sample.Prepare(1, 48000.0, kFrames, false);
  float* samples = sample.GetChannel(0);
  for (std::int32_t i = 0; i < kFrames; ++i) samples[i] = float(std::sin(i * 0.001) * std::cos(i * 0.00001));
  YGraphEditor::GraphView view;
  double sink = 0.0;
  state.SetLabel("10 min at 48 kHz: AnalyseSampleLevels vs a max-of-magnitudes loop");
  CompareWithReference(
      state,
      [&](int) {
        AnalyseSampleLevels(view, sample, 0.01, 0.0, 600.0);
        sink += view.GetEnvelope()->GetCount();
      },
      [&](int) {
        for (std::int32_t t = 0; t < kFrames; t += kInterval) {
          float peak = 0.0f;
          for (std::int32_t i = t; i < std::min(kFrames, t + kInterval); ++i) peak = std::max(peak, std::fabs(samples[i]));
          sink += peak;
        }
      },
      kFrames, 1);
  benchmark::DoNotOptimize(sink);
}
BENCHMARK(SampleLevels)->Unit(benchmark::kMillisecond);

// 500 presets of 32 points each, named by their 48 x 48 thumbnails as a preset list names its
// rows, against restoring each of them into the view alone.
void ReadPresetName(benchmark::State& state) {
  Scene scene;
  constexpr std::int32_t kPresets = 500;
  std::vector<YXMLItem> presets(kPresets);
  for (std::int32_t k = 0; k < kPresets; ++k) {
    YGraphEditor::GraphView source;
    YEnvelope& envelope = *source.GetEnvelope();
    for (std::int32_t i = 0; i < 32; ++i) envelope.AddPoint(i / 31.0, 0.5 + 0.4 * std::sin(i * 0.3 + k * 0.01));
    envelope.Update();
    source.StorePreset(presets[std::size_t(k)]);
  }
  std::int64_t sink = 0;
  state.SetLabel("500 presets of 32 points: ReadPresetName vs RestorePreset");
  CompareWithReference(
      state,
      [&](int) {
        for (YXMLItem& preset : presets) {
          YCaptionRef caption(YString::Literal("Preset"), 0);
          sink += scene.view.ReadPresetName(preset, caption, *scene.window) ? 1 : 0;
        }
      },
      [&](int) {
        for (YXMLItem& preset : presets) sink += scene.view.RestorePreset(preset) ? 1 : 0;
      },
      kPresets, 1);
  benchmark::DoNotOptimize(sink);
}
BENCHMARK(ReadPresetName)->Unit(benchmark::kMicrosecond);

}  // namespace
