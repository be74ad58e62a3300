#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "analyzer/engine/SpectrumAnalyzer.h"
#include "gui/controls/display/DisplayFixtures.h"
#include "gui/editors/analysis/Sonogram.h"
#include "gui/editors/analysis/SpectrumLayerPainter.h"
#include "tests/support/RecordingDrawer.h"

namespace {

// The analyzer's set-up applies its settings and styles on one thread while the GUI refreshes
// and paints its layers on another: the shown switches, the looks, the floor and the prefilter
// all change under the paints, which see each value before or after a change.
TEST(SpectrumLayerThreads, SettingsApplyWhileTheLayersPaint) {
  auto analyzer = std::make_unique<YSpectrumAnalyzer>();
  analyzer->Setup(48000.0, true);
  std::vector<std::unique_ptr<YSpectrumGraph>> graphs;
  for (YSpectrumLayer* layer : {&analyzer->curveLayers[0], &analyzer->curveLayers[1], &analyzer->comparisonLayer}) {
    graphs.push_back(std::make_unique<YSpectrumGraph>(*layer));
  }
  Sonogram sonogram(analyzer->sonogram);
  FakeElementOwner owner;
  owner.plot = YRect{0, 0, 299, 99};
  owner.viewStart = 0.0;
  owner.viewEnd = 1.0;
  RecordingDrawer drawer;
  drawer.clip = owner.plot;

  constexpr int kRounds = 200;
  std::atomic<bool> done{false};
  std::thread setup([&] {
    for (int i = 0; i < kRounds; ++i) {
      analyzer->comparisonEnabled = i % 2 == 0;
      analyzer->rainbowEnabled = i % 3 == 0;
      analyzer->alpha = 0.5f + 0.002f * static_cast<float>(i % 100);
      analyzer->curveStyles[0].Peaks = i % 2 == 1;
      analyzer->curveStyles[0].ShowColorValues = i % 4 < 2;
      analyzer->resolutionDb = i % 2 == 0 ? -90 : -60;
      analyzer->prefilterDepth = i % 4 == 0 ? 0.0 : 0.5;
      analyzer->ApplySettings(false);
    }
    done.store(true);
  });
  int paints = 0;
  while (!done.load() || paints == 0) {
    for (auto& graph : graphs) {
      if (graph->GetLayer().IsVisible()) graph->GetLayer().Refresh();
      graph->Paint(owner, drawer);
    }
    sonogram.Paint(owner, drawer);
    ++paints;
  }
  setup.join();
  // The last round's settings stand.
  EXPECT_FALSE(analyzer->comparisonLayer.IsVisible());
  EXPECT_EQ(analyzer->displayFloorDb, -60.0);
  EXPECT_TRUE(analyzer->curveLayers[0].look.peaks);
}

}  // namespace
