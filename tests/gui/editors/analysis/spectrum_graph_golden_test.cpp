#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "analyzer/engine/SpectrumAnalyzer.h"
#include "analyzer/layers/SpectrumLayer.h"
#include "gui/editors/analysis/SpectrumLayerPainter.h"
#include "gui/editors/analysis/YAnalyzerGraphBinding.h"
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
      layer.look.ownColor = 0xFF40A0FF;
      layer.look.lineWidth = 2;
      layer.look.fillOpacity = 0.3f;
      layer.look.showColorValues = true;
      layer.look.stripIndex = 0;
      layer.display.viewType = &c.viewType;
    });
  }
}

// The same spectrum filled along the rainbow, with labels at its strongest peaks.
TEST_F(SpectrumGraphGolden, RainbowFillWithPeakLabels) {
  ExpectLayerMatchesGolden("spectrum_graph_rainbow_peaks", [](YSpectrumLayer& layer) {
    layer.look.ownColor = 0xFFE0E0E0;
    layer.look.lineWidth = 1;
    layer.look.fillOpacity = 0.8f;
    layer.look.rainbow = true;
    layer.look.rainbowAlpha = 0.7f;
    layer.look.peaks = true;
  });
}

// An analyzer bound to a graph editor, its axes labelled the analyzer's way: both channel curves
// of the first kind in the analyzer's colours, and over them the stored comparison.
TEST_F(SpectrumGraphGolden, BoundAnalyzerChannelCurvesAndComparison) {
  struct Case {
    bool comparison;
    const char* name;
  } cases[] = {{false, "analyzer_channel_curves"}, {true, "analyzer_comparison_curve"}};
  for (const Case& c : cases) {
    std::unique_ptr<YControl> window = MakeGoldenWindow("SpectrumGolden", {400, 240});
    ASSERT_NE(window, nullptr);
    auto* editor = new YGraphEditor(window.get(), YString::Literal("Graph"));
    auto analyzer = std::make_unique<YSpectrumAnalyzer>();
    analyzer->activeChannelMode = 3;
    analyzer->comparisonEnabled = c.comparison;
    YAnalyzerGraphBinding binding(*analyzer, *editor);
    analyzer->curveLayers[0].SetVisible(true);
    analyzer->curveLayers[1].SetVisible(true);
    analyzer->comparisonLayer.SetVisible(c.comparison);
    analyzer->ApplyStyles();
    FillFixedSpectrum(analyzer->curveLayers[0]);
    FillFixedSpectrum(analyzer->curveLayers[1], 12.0);
    FillFixedSpectrum(analyzer->comparisonLayer, -15.0);
    Show(*window, *editor);
    ExpectFilledWindowMatchesGolden(*window, c.name);
  }
}

}  // namespace
