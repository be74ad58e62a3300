#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "analyzer/engine/SpectrumAnalyzer.h"
#include "analyzer/layers/SpectrumLayer.h"
#include "gui/editors/analysis/SpectrumLayerPainter.h"
#include "gui/editors/analysis/YAnalyzerView.h"
#include "gui/editors/graph/GraphGoldenTest.h"

// A fixed spectrum painted by the software drawer over a graph editor: a falling noise floor
// with two resonances, as a filled curve with its level strip, and as thirty bars.
namespace {

struct SpectrumGraphGolden : GraphGoldenTest {
  void FillFixedSpectrum(YSpectrumLayer& layer, double tilt = 0.0) {
    float* s = layer.GetSpectrum();
    for (int i = 0; i < YSpectrumLayer::kPoints; ++i) {
      const double x = i / 1023.0;
      const double db = -18.0 - (30.0 + tilt) * x + 20.0 * std::exp(-std::pow((i - 300) / 12.0, 2)) +
                        12.0 * std::exp(-std::pow((i - 720) / 30.0, 2));
      s[i] = static_cast<float>(std::pow(10.0, db / 20.0));
    }
  }
  // The editor over the whole window, laid out.
  static void Show(YControl& window, YGraphEditor& editor) {
    window.LayoutWindow();
    editor.Place({0, 0}, window.GetSize());
    editor.UpdatePlacementTree();
  }
  // The fixed spectrum in a shown layer over a −60 dB floor, styled as given, alone on an editor.
  template <class Style>
  void ExpectLayerMatchesGolden(const char* name, Style style) {
    std::unique_ptr<YControl> window = MakeGoldenWindow("SpectrumGolden", {400, 240});
    ASSERT_NE(window, nullptr);
    auto* editor = new YGraphEditor(window.get(), YString::Literal("Graph"));
    auto analyzer = std::make_unique<YSpectrumAnalyzer>();
    analyzer->displayFloorDb = -60.0;
    YSpectrumLayer layer;
    layer.owner = analyzer.get();
    layer.SetFlags(YSpectrumLayer::Shown | YSpectrumLayer::FollowRangeX);
    style(layer);
    FillFixedSpectrum(layer);
    YSpectrumGraph graph(layer);
    editor->AddGraph(graph, false);
    Show(*window, *editor);
    ExpectFilledWindowMatchesGolden(*window, name);
  }
};

TEST_F(SpectrumGraphGolden, CurveWithLevelStripAndThirtyBars) {
  struct Case {
    std::int32_t viewType;
    const char* name;
  } cases[] = {{0, "spectrum_graph_curve"}, {1, "spectrum_graph_bars"}};
  for (const Case& c : cases) {
    ExpectLayerMatchesGolden(c.name, [&](YSpectrumLayer& layer) {
      layer.ownColor = 0xFF40A0FF;
      layer.lineWidth = 2;
      layer.fillOpacity = 0.3f;
      layer.showColorValues = true;
      layer.stripIndex = 0;
      layer.display.viewType = &c.viewType;
    });
  }
}

// The same spectrum filled along the rainbow, with labels at its strongest peaks.
TEST_F(SpectrumGraphGolden, RainbowFillWithPeakLabels) {
  ExpectLayerMatchesGolden("spectrum_graph_rainbow_peaks", [](YSpectrumLayer& layer) {
    layer.ownColor = 0xFFE0E0E0;
    layer.lineWidth = 1;
    layer.fillOpacity = 0.8f;
    layer.rainbow = true;
    layer.rainbowAlpha = 0.7f;
    layer.peaks = true;
  });
}

// An analyzer shown on a graph editor: both channel curves of the first kind in the analyzer's
// colours, read from a stereo signal before the paint (a 150 Hz tone on the left, 2.5 kHz on the
// right), and over them the stored comparison.
TEST_F(SpectrumGraphGolden, ShownAnalyzerChannelCurvesAndComparison) {
  struct Case {
    bool comparison;
    const char* name;
  } cases[] = {{false, "analyzer_channel_curves"}, {true, "comparison_spectrum_graph"}};
  for (const Case& c : cases) {
    std::unique_ptr<YControl> window = MakeGoldenWindow("SpectrumGolden", {400, 240});
    ASSERT_NE(window, nullptr);
    auto* editor = new YGraphEditor(window.get(), YString::Literal("Graph"));
    auto analyzer = std::make_unique<YSpectrumAnalyzer>();
    analyzer->activeChannelMode = 3;
    analyzer->comparisonEnabled = c.comparison;
    analyzer->Setup(48000.0, true);
    YAnalyzerView view(*analyzer, *editor);
    analyzer->curveLayers[0].SetVisible(true);
    analyzer->curveLayers[1].SetVisible(true);
    analyzer->comparisonLayer.SetVisible(c.comparison);
    analyzer->ApplyStyles();
    std::vector<float> left(512), right(512);
    for (int block = 0; block < 60; ++block) {
      for (int i = 0; i < 512; ++i) {
        const double t = (block * 512 + i) / 48000.0;
        left[i] = static_cast<float>(0.5 * std::sin(2.0 * 3.14159265358979323846 * 150.0 * t));
        right[i] = static_cast<float>(0.25 * std::sin(2.0 * 3.14159265358979323846 * 2500.0 * t));
      }
      const float* signal[2] = {left.data(), right.data()};
      analyzer->FeedAnalyzerSources(signal, signal, signal, 512, 2);
    }
    YSpectrumLayer stored;
    FillFixedSpectrum(stored, -15.0);
    std::copy(stored.GetSpectrum(), stored.GetSpectrum() + YSpectrumLayer::kPoints, analyzer->comparison);
    Show(*window, *editor);
    ExpectFilledWindowMatchesGolden(*window, c.name);
  }
}

}  // namespace
