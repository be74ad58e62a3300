// The equalizer band layer: a paint of 32 bands, each with a 16 × 16 point image and a selection
// ring, on a 1600 × 800 graph editor into a software drawer, against one fill of the same plot on
// the same drawer (the least a layer that covers the plot costs); and the band set's load of 32
// bands from a zlib YBX chunk (reading the tree, then Store, which clears and rebuilds the bands)
// against reading the same chunk into a tree alone. Both in the same run.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/Comparison.h"
#include "foundation/streams/YMemoryStream.h"
#include "gui/controls/desktop/YDesktopControl.h"
#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/YDrawerToYBitmap.h"
#include "gui/drawing/images/YBitmap.h"
#include "gui/editors/equalizer/YEqBandLayer.h"
#include "gui/editors/graph/YGraphEditor.h"
#include "gui/windows/YWindows.h"
#include "platform/windows/HeadlessWindowBackend.h"
#include "storage/store/YStoreContext.h"
#include "storage/tree/YXMLItem.h"
#include "tests/support/StubStyle.h"

namespace {

// Both benchmarks use this count, and FillBands divides by it, so a change alters the load and the
// spacing along X but not the range covered.
constexpr std::int32_t kBands = 32;

// Answers without looking anything up, so style queries add next to nothing to the paint time.
class PlainStyle final : public StubStyle {
 public:
  std::uint32_t GetColor(std::int32_t, const YDrawOwner*, std::uint8_t) override { return 0xFFC0D0E0u; }
  // Index 41 gives 255, 42 gives 100, and the rest give 0.
  std::int32_t GetMetric(std::int32_t index) override { return index == 41 ? 255 : index == 42 ? 100 : 0; }
};

// Values depend only on the index, so runs are repeatable. The image pointer may be null, as in
// the load benchmark; otherwise the bitmap has to stay alive while the bands can be painted.
void FillBands(YEqBandSet& set, const YBitmap* image) {
  for (std::int32_t i = 0; i < kBands; ++i) {
    YEqBand& band = set.Add(std::make_unique<YEqBand>());
    // 2.8 * i is computed first, in double, so there is no integer division. X runs from 1.4 to
    // 4.1125 at i = 31, inside the MinX to MaxX the paint benchmark sets.
    band.X = 1.4 + 2.8 * i / kBands;
    // Cycles through -18 to 18 in steps of 6, within the paint benchmark's limits of -24 and 24.
    band.Y = (i % 7) * 6.0 - 18.0;
    band.Type = i % 10;
    band.Width = (i % 5) * 0.2;
    band.Selected = true;
    band.PointImage = image;
    band.DynamicsPart = {i % 2 == 0, (i % 9) * 4.0 - 16.0};
  }
}

void BandLayerPaint(benchmark::State& state) {
  // Declared before the module, which is handed its address, so it is destroyed after it.
  PlainStyle style;
  YDesktopControl::InstallAsRootControlFactory();
  YWindowsModule module;
  module.InitializeGUI(std::make_unique<YWindowSystem>(std::make_unique<platform::HeadlessWindowBackend>()));
  YDesktopControl::Of(&module)->SetDefaultStyle(&style);
  {
    YControl window(YDesktopControl::Of(&module), YString::Literal("W"));
    window.SetFlag(flags::kAskStretchFlags, false);
    window.SetFlag(flags::kGrowToMinimal, false);
    window.SetFlag(flags::kMoveToScreenCentre, false);
    window.SetSize({1600, 800});
    // The rectangle's corners are inclusive: 0 to 1599 is the 1600 pixels set above.
    if (!window.CreateNativeWindow({0, 0, 1599, 799}, false)) {
      state.SkipWithError("no window");
      return;
    }
    window.LayoutWindow();
    auto* graph = new YGraphEditor(&window, YString::Literal("Graph"));
    graph->Place({0, 0}, {1600, 800});
    graph->UpdatePlacementTree();
    YBitmap image;
    image.SetSize({16, 16});
    // x * 16 peaks at 240, so the shifted value stays in its own byte: x = 15 gives 0xC000F040.
    for (std::int32_t y = 0; y < 16; ++y)
      for (std::int32_t x = 0; x < 16; ++x) image.SetPixel(x, y, 0xC0000000u | std::uint32_t(x * 16) << 8 | 0x40);
    YEqBandLayer layer;
    layer.Bands.MinX = 1.3010299956639813;
    layer.Bands.MaxX = 4.301029995663981;
    layer.Bands.MinY = -24;
    layer.Bands.MaxY = 24;
    FillBands(layer.Bands, &image);
    graph->AddGraph(layer, true);
    YBitmap back;
    back.SetSize({1600, 800});
    YDrawerToYBitmap drawer(&style, graph, &back);
    // Copied once the graph is placed, so the reference fill covers the laid-out plot.
    const YRect plot = graph->PlotRect;
    state.SetLabel("32 bands with images, rings and handles vs one fill of the plot");
    CompareWithReference(
        state, [&](int) { layer.Paint(*graph, drawer); },
        [&](int) { drawer.FillRectangle(plot, 0x80203040u, kPaintAlphaBlend); }, 1.0, 16);
  }
  // Runs after the inner scope has destroyed the window, layer and drawer.
  YWindowsModule::SetRootControlFactory(nullptr);
}
BENCHMARK(BandLayerPaint)->Unit(benchmark::kMicrosecond);

std::string Chunk(const YXMLItem& root) {
  YMemoryStream stream;
  root.SaveToStream(stream, true);
  // The explicit length keeps zero bytes in the binary data, and the copy outlives the local
  // stream.
  return std::string(reinterpret_cast<const char*>(stream.GetData()), static_cast<std::size_t>(stream.GetSize()));
}

void BandSetLoad(benchmark::State& state) {
  YEqBandSet set;
  FillBands(set, nullptr);
  // Clears one switch in 11 of the bands; i = 18, for example, clears switch 2.
  for (std::int32_t i = 0; i < kBands; i += 3) set[i].HarmonicSwitches[i % 16] = false;
  YXMLItem saved("layer");
  set.Store(YStoreContext{YStoreContext::kSaving, &saved});
  const std::string chunk = Chunk(saved);
  // A new stream per call starts again at the chunk's first byte.
  const auto read = [&](YXMLItem& root) {
    YMemoryStream source;
    source.Attach(chunk.data(), static_cast<std::int64_t>(chunk.size()));
    root.LoadFromStream(source);
  };
  state.SetLabel("zlib YBX tree + Store of 32 bands vs reading the same tree");
  // Both sides build and destroy a fresh tree, so the difference is Store's cost: a ratio of 1.25
  // would mean it adds a quarter of the reading time.
  CompareWithReference(
      state,
      [&](int) {
        YXMLItem root("layer");
        read(root);
        set.Store(YStoreContext{0, &root});
        benchmark::DoNotOptimize(set.GetCount());
      },
      [&](int) {
        YXMLItem root("layer");
        read(root);
        benchmark::DoNotOptimize(root.GetSubItemCount());
      },
      1.0, 64);
  state.counters["chunk_bytes"] = static_cast<double>(chunk.size());
}
BENCHMARK(BandSetLoad)->Unit(benchmark::kMicrosecond);

}  // namespace
