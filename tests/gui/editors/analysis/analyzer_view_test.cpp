#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "analyzer/engine/SpectrumAnalyzer.h"
#include "gui/editors/analysis/SpectrumLayerPainter.h"
#include "gui/editors/analysis/YAnalyzerView.h"
#include "gui/editors/equalizer/YEqShapeSource.h"
#include "gui/editors/graph/GraphEditorFixtures.h"
#include "gui/editors/graph/GraphGoldenStyle.h"
#include "foundation/threads/RelaxedAccess.h"
#include "tests/support/RecordingDrawer.h"

namespace analyzer_view_test {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRate = 48000.0;

struct CountingGraph : YAnalyzerGraph {
  Rect GetPlotRect() const override { return {}; }
  Range GetVisibleRangeX() const override { return {}; }
  Range GetVisibleRangeY() const override { return {}; }
  void SetLevelRange(std::int32_t, double, double, const YGraphAxis&) override {}
  void SetColors(std::uint32_t, std::uint32_t) override {}
  void Invalidate() override { ++invalidations; }
  int invalidations = 0;
};

// A bell of +9 dB at 1 kHz.
struct BellSource : YEqShapeSource {
  void TakeSnapshot() override {}
  double LevelAt(double x) const override { return 9.0 * std::exp(-std::pow((x - 3.0) / 0.2, 2)); }
  void GetLevelRange(double& low, double& high) const override { low = -24.0, high = 24.0; }
};

// The fixed signal of the picture: a tone at −6 dBFS climbing an octave every 0.65 s from
// 100 Hz to 12.8 kHz, over a steady 60 Hz hum at −26 dBFS.
std::vector<float> FixedSignal(std::int32_t samples) {
  std::vector<float> x(static_cast<std::size_t>(samples));
  double phase = 0.0;
  for (std::int32_t i = 0; i < samples; ++i) {
    const double t = i / kRate;
    const double tone = 100.0 * std::pow(2.0, std::min(std::floor(t / 0.65), 7.0));
    phase = std::fmod(phase + 2.0 * kPi * tone / kRate, 2.0 * kPi);
    x[static_cast<std::size_t>(i)] = static_cast<float>(0.5 * std::sin(phase) + 0.05 * std::sin(2.0 * kPi * 60.0 * t));
  }
  return x;
}

// An analyzer with its sonogram on, and a window holding a graph editor for it.
struct AnalyzerViewTest : GraphEditorTest {
  void Open(const char* name, YSize size) {
    analyzer = std::make_unique<YSpectrumAnalyzer>();
    analyzer->sonogramEnabled = true;
    analyzer->Setup(kRate, true);
    window = MakeGoldenWindow(name, size);
    ASSERT_NE(window, nullptr);
    editor = new YGraphEditor(window.get(), YString::Literal("Graph"));
  }
  void TearDown() override {
    desktop->SetDefaultStyle(&style);
    window.reset();
    analyzer.reset();
    GraphEditorTest::TearDown();
  }
  // A plain editor for an analyzer set up at the rate, without a sonogram.
  void OpenPlain() {
    analyzer = std::make_unique<YSpectrumAnalyzer>();
    analyzer->Setup(kRate, true);
    editor = MakeEditor();
  }
  void FeedTone(double hertz, std::int32_t blocks) {
    std::vector<float> x(512);
    for (std::int32_t b = 0; b < blocks; ++b) {
      for (float& v : x) {
        v = static_cast<float>(0.5 * std::sin(tonePhase));
        tonePhase = std::fmod(tonePhase + 2.0 * kPi * hertz / kRate, 2.0 * kPi);
      }
      const float* block[1] = {x.data()};
      analyzer->FeedAnalyzerSources(block, block, block, 512, 1);
    }
  }
  void PaintEditor() {
    RecordingDrawer drawer;
    editor->Paint(drawer);
  }
  // One value everywhere in a layer's spectrum but a peak at point 300.
  static void Fill(YSpectrumLayer& layer, float floor, float peak) {
    std::fill(layer.GetSpectrum(), layer.GetSpectrum() + YSpectrumLayer::kPoints, floor);
    layer.GetSpectrum()[300] = peak;
  }

  std::unique_ptr<YSpectrumAnalyzer> analyzer;
  std::unique_ptr<YControl> window;
  YGraphEditor* editor = nullptr;
  double tonePhase = 0.0;
  BellSource response;
  GraphGoldenStyle golden;
};

}  // namespace

TEST_F(AnalyzerViewTest, AttachesWhileItLivesAndLeavesTheEditorAsItFoundIt) {
  ASSERT_NO_FATAL_FAILURE(Open("AnalyzerView", {300, 200}));
  {
    YAnalyzerView view(*analyzer, *editor);
    EXPECT_EQ(analyzer->GetGraphCount(), 1);
    // Curves in front of the sonogram: the editor paints its list from the back.
    ASSERT_EQ(editor->GetGraphs().size(), 12u);
    EXPECT_EQ(editor->GetGraphs().back(), &view.GetSonogram());
    EXPECT_EQ(editor->GetGraphs().front(), &view.GetCurve(0));
    EXPECT_EQ(editor->X.Axis, &analyzer->frequencyAxis);

    view.SetResponseSource(&response);
    ASSERT_EQ(editor->GetGraphs().size(), 13u);
    EXPECT_EQ(editor->GetGraphs().front(), &view.GetResponseCurve()) << "drawn over the spectra";
    view.SetResponseSource(&response);
    EXPECT_EQ(editor->GetGraphs().size(), 13u);
    view.SetResponseSource(nullptr);
    EXPECT_EQ(editor->GetGraphs().size(), 12u);
    EXPECT_EQ(view.GetResponseCurve().Owner, nullptr);
    view.SetResponseSource(&response);
  }
  EXPECT_EQ(analyzer->GetGraphCount(), 0);
  EXPECT_TRUE(editor->GetGraphs().empty());
  EXPECT_EQ(editor->X.Axis, nullptr);
  EXPECT_EQ(editor->Y.Axis, nullptr);
  // The editor paints on without the view.
  window->LayoutWindow();
  editor->Place({0, 0}, window->GetSize());
  YBitmap shot;
  window->ShowWindow();
  EXPECT_TRUE(system->TakeScreenshot(*window, shot));
}

// The update tick repaints the analyzer's graphs only while something live is shown.
TEST(AnalyzerView, UpdateGraphsRepaintsWhileSomethingLiveIsShown) {
  struct Case {
    bool live, active, sonogram;
    int invalidations;
  } cases[] = {
      {false, false, false, 0}, {true, false, false, 1}, {false, true, false, 1},
      {false, false, true, 1},  {true, true, true, 1},
  };
  for (const Case& c : cases) {
    auto analyzer = std::make_unique<YSpectrumAnalyzer>();
    CountingGraph first, second;
    analyzer->AttachGraph(&first);
    analyzer->AttachGraph(&second);
    analyzer->active = c.active;
    analyzer->sonogramEnabled = c.sonogram;
    YAnalyzerView::UpdateGraphs(*analyzer, c.live);
    EXPECT_EQ(first.invalidations, c.invalidations) << c.live << c.active << c.sonogram;
    EXPECT_EQ(second.invalidations, c.invalidations);
    analyzer->DetachGraph(&first);
    analyzer->DetachGraph(&second);
  }
}

// A fixed signal through the real analyzer into the painting: the sonogram of the climbing tone
// and the hum behind the current spectrum, and the response curve over them.
TEST_F(AnalyzerViewTest, GoldenFixedSignalThroughTheAnalyzer) {
  ASSERT_TRUE(golden.loaded);
  desktop->SetDefaultStyle(&golden);
  ASSERT_NO_FATAL_FAILURE(Open("AnalyzerGolden", {480, 260}));
  {
    YAnalyzerView view(*analyzer, *editor);
    view.SetResponseSource(&response);
    window->LayoutWindow();
    editor->Place({0, 0}, window->GetSize());
    editor->UpdatePlacementTree();
    window->ShowWindow();
    // The first paint sizes the sonogram; frames queue from then on.
    YBitmap shot;
    ASSERT_TRUE(system->TakeScreenshot(*window, shot));
    const std::int32_t rows = analyzer->sonogram.GetRowCount();
    ASSERT_GT(rows, 100);
    // 5.5 seconds, more than the rows hold, in blocks of 1024, with the sonogram painted every
    // eight blocks as the editor's ticks would; the queue never fills.
    const std::vector<float> x = FixedSignal(5 * 48000 + 24000);
    RecordingDrawer tick;
    for (std::size_t at = 0; at < x.size(); at += 1024) {
      const float* block[1] = {x.data() + at};
      const auto n = static_cast<std::int32_t>(std::min<std::size_t>(1024, x.size() - at));
      analyzer->FeedAnalyzerSources(block, block, block, n, 1);
      if (at % 8192 == 0) view.GetSonogram().Paint(*editor, tick);
      ASSERT_LT(analyzer->sonogram.GetPendingCount(), YSonogramLayer::kMaxPending);
    }
    ExpectFilledWindowMatchesGolden(*window, "analyzer_view_steps");
    // The curve shows the last frames: the tone at 12.8 kHz and the hum.
    const float* s = analyzer->curveLayers[0].GetSpectrum();
    auto at = [&](double hz) {
      return s[static_cast<int>(std::lround(std::log(hz / 20.0) / std::log(1000.0) * 1023))];
    };
    EXPECT_GT(at(12800.0), 10.0f * at(3000.0));
    EXPECT_GT(at(60.0), 10.0f * at(3000.0));
    // The newest row holds the tone, the ring is full and the oldest row is from the start.
    const YSonogramLayer& sonogram = analyzer->sonogram;
    const float* newest = sonogram.GetRow((sonogram.GetWriteIndex() + rows - 1) % rows);
    const float* oldest = sonogram.GetRow(sonogram.GetWriteIndex());
    EXPECT_GT(*std::max_element(newest + 950, newest + 1024), 0.1f);
    EXPECT_GT(*std::max_element(oldest, oldest + 1024), 0.01f);
  }
}

// A set-up, which may run off the GUI thread, leaves the attached editor's ranges alone; the
// editor takes them before its next paint.
TEST_F(AnalyzerViewTest, ASetUpLeavesTheGraphsLevelRangesForTheNextPaint) {
  OpenPlain();
  YAnalyzerView view(*analyzer, *editor);
  ASSERT_DOUBLE_EQ(editor->Y.Range.minimum, -60.0);
  analyzer->resolutionDb = -120;
  // As a set-up applies them.
  analyzer->ApplyStyles(false);
  EXPECT_DOUBLE_EQ(editor->Y.Range.minimum, -60.0);
  EXPECT_DOUBLE_EQ(RelaxedLoad(analyzer->displayFloorDb), -120.0);
  PaintEditor();
  EXPECT_DOUBLE_EQ(editor->Y.Range.minimum, -120.0);
}

// Before each paint the shown layers read the analysis and paint; a hidden one is neither read
// nor painted.
TEST_F(AnalyzerViewTest, OnlyShownLayersAreReadAndPainted) {
  const auto at = [](const float* s, double hz) { return s[std::lround(std::log(hz / 20.0) / std::log(1000.0) * 1023)]; };
  for (const bool shown : {true, false}) {
    SCOPED_TRACE(shown ? "shown" : "hidden");
    OpenPlain();
    YAnalyzerView view(*analyzer, *editor);
    FeedTone(1000.0, 40);
    analyzer->curveLayers[0].SetVisible(shown);
    PaintEditor();
    const YSpectrumGraph& curve = view.GetCurve(0);
    EXPECT_EQ((curve.Flags & YDisplayElement::kVisible) != 0, shown);
    // Read: the tone stands out of the layer's own values, which the paint leaves as read.
    EXPECT_EQ(at(analyzer->curveLayers[0].GetSpectrum(), 1000.0) > 10.0f * at(analyzer->curveLayers[0].GetSpectrum(), 200.0), shown);
    EXPECT_EQ(at(curve.GetDisplay(), 1000.0) > 0.5f, shown);
    if (shown) {
      EXPECT_GT(at(curve.GetDisplay(), 1000.0), at(curve.GetDisplay(), 200.0) + 0.3f);
    }
  }
}

// The peak the layers normalise by is recomputed before each paint from what the analyzer shows.
// The curve layers are hidden here, so that the paint leaves the spectra the rows give.
TEST_F(AnalyzerViewTest, ThePeakComesFromTheShownCurvesBeforeEachPaint) {
  OpenPlain();
  YAnalyzerView view(*analyzer, *editor);
  YSpectrumLayer extra;
  analyzer->extraLayers.push_back(&extra);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Row {
    const char* name;
    std::array<bool, 5> enabled;
    std::int32_t channelMode;
    bool extraShown;
    bool extraReferencesPeak;
    bool comparison;
    float expected;
  };
  // Curve 2k is channel 0 of kind k (peak 1 + k), curve 2k + 1 channel 1 (peak 10 + k); the
  // extra layer peaks at 50, the comparison at 7; a NaN sits in curve 4.
  const Row rows[] = {
      {"nothing shown", {false, false, false, false, false}, 2, false, true, false, 0.0f},
      {"first curve of kind 0", {true, false, false, false, false}, 2, false, true, false, 1.0f},
      {"the largest enabled kind", {true, false, true, false, false}, 2, false, true, false, 3.0f},
      {"second curves with left and right", {true, false, true, false, false}, 3, false, true, false, 12.0f},
      {"a shown extra normalised by the peak", {true, false, false, false, false}, 2, true, true, false, 50.0f},
      {"an extra normalised by its own level", {true, false, false, false, false}, 2, true, false, false, 1.0f},
      {"a hidden extra", {false, false, false, false, false}, 2, false, true, false, 0.0f},
      {"the comparison", {true, false, false, false, false}, 2, false, true, true, 7.0f},
  };
  for (const Row& row : rows) {
    for (YSpectrumLayer& layer : analyzer->curveLayers) layer.SetVisible(false);
    analyzer->comparisonLayer.SetVisible(false);
    for (std::int32_t k = 0; k < 5; ++k) {
      analyzer->curveEnabled[k] = row.enabled[k];
      Fill(analyzer->curveLayers[2 * k], 0.5f, 1.0f + k);
      Fill(analyzer->curveLayers[2 * k + 1], 0.5f, 10.0f + k);
    }
    analyzer->curveLayers[4].GetSpectrum()[900] = nan;
    analyzer->activeChannelMode = row.channelMode;
    extra.SetVisible(row.extraShown);
    float ownLevel = 1.0f;
    extra.display.normalizationLevel = row.extraReferencesPeak ? &analyzer->peakMaximum : &ownLevel;
    Fill(extra, 0.1f, 50.0f);
    analyzer->comparisonEnabled = row.comparison;
    Fill(analyzer->comparisonLayer, 0.1f, 7.0f);
    analyzer->peakMaximum = -1.0f;
    PaintEditor();
    EXPECT_FLOAT_EQ(analyzer->peakMaximum, row.expected) << row.name;
  }
  analyzer->extraLayers.pop_back();
}

}  // namespace analyzer_view_test
