#include "foundation/threads/RelaxedAccess.h"
#include "gui/editors/analysis/YAnalyzerGraphBinding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "analyzer/engine/SpectrumAnalyzer.h"
#include "gui/editors/analysis/ChannelLayerPainter.h"
#include "gui/editors/analysis/ComparisonLayerPainter.h"
#include "gui/editors/graph/GraphEditorFixtures.h"

namespace {

class AnalyzerGraphBindingTest : public GraphEditorTest {
 protected:
  void SetUp() override {
    GraphEditorTest::SetUp();
    analyzer = std::make_unique<YSpectrumAnalyzer>();
    editor = MakeEditor();
  }
  void TearDown() override {
    binding.reset();
    analyzer.reset();
    windows.clear();
    GraphEditorTest::TearDown();
  }
  void Bind() { binding = std::make_unique<YAnalyzerGraphBinding>(*analyzer, *editor); }
  // One value everywhere in a layer's spectrum but a peak at point 300.
  static void Fill(YSpectrumLayer& layer, float floor, float peak) {
    std::fill(layer.GetSpectrum(), layer.GetSpectrum() + YSpectrumLayer::kPoints, floor);
    layer.GetSpectrum()[300] = peak;
  }
  void PaintEditor() {
    RecordingDrawer drawer;
    editor->Paint(drawer);
  }

  std::unique_ptr<YSpectrumAnalyzer> analyzer;
  YGraphEditor* editor = nullptr;
  std::unique_ptr<YAnalyzerGraphBinding> binding;
};

// The editor paints the comparison first in its list (on top), then the ten channel curves in
// order, shares the analyzer's zoom record and gets its level scale and ranges at once.
TEST_F(AnalyzerGraphBindingTest, AttachingAddsTheGraphsSharesTheZoomAndTheLevelScale) {
  analyzer->resolutionDb = -90;
  Bind();
  const std::vector<YDisplayElement*>& shown = editor->GetGraphs();
  ASSERT_EQ(shown.size(), 11u);
  EXPECT_NE(dynamic_cast<YComparisonSpectrumGraph*>(shown[0]), nullptr);
  for (std::int32_t curve = 0; curve < 10; ++curve) {
    auto* graph = dynamic_cast<YChannelSpectrumGraph*>(shown[curve + 1]);
    ASSERT_NE(graph, nullptr) << curve;
    EXPECT_EQ(graph->GetCurve(), curve);
    EXPECT_EQ(&graph->GetLayer(), &analyzer->curveLayers[curve]);
  }
  EXPECT_EQ(analyzer->GetGraphCount(), 1);
  EXPECT_EQ(editor->X.ViewMin.value, &analyzer->zoom.MinX);
  EXPECT_EQ(editor->Y.ViewMax.value, &analyzer->zoom.MaxY);
  EXPECT_EQ(editor->Y.Axis, &analyzer->levelScale);
  EXPECT_DOUBLE_EQ(editor->Y.Range.minimum, -90.0);
  EXPECT_DOUBLE_EQ(editor->Y.Range.maximum, 0.0);
  EXPECT_TRUE(binding->IsBound());
}

// A set-up, which may run off the GUI thread, leaves the attached editor's ranges alone; the
// editor takes them before its next paint.
TEST_F(AnalyzerGraphBindingTest, ASetUpLeavesTheGraphsLevelRangesForTheNextPaint) {
  Bind();
  ASSERT_DOUBLE_EQ(editor->Y.Range.minimum, -60.0);
  analyzer->resolutionDb = -120;
  // As a set-up applies them.
  analyzer->ApplyStyles(false);
  EXPECT_DOUBLE_EQ(editor->Y.Range.minimum, -60.0);
  EXPECT_DOUBLE_EQ(RelaxedLoad(analyzer->displayFloorDb), -120.0);
  PaintEditor();
  EXPECT_DOUBLE_EQ(editor->Y.Range.minimum, -120.0);
}

// The display options decide the axes: the frequency axis (0x08), level texts on the left
// (0x10) and on the right (0x20), whose labels keep following the view only with 0x40.
TEST_F(AnalyzerGraphBindingTest, TheDisplayOptionsLabelTheAxes) {
  struct Row {
    std::uint8_t options;
    bool frequencyAxis;
    const char* leftText;
    bool rightLabels;
    bool rightFollows;
  };
  const Row rows[] = {
      {0xD9, true, "-12.00 dB", false, true},
      {0x20, false, "-12.00", true, false},
      {0x60, false, "-12.00", true, true},
  };
  for (const Row& row : rows) {
    editor = MakeEditor();
    analyzer->sourceFlags = row.options;
    Bind();
    const std::string label = std::to_string(row.options);
    EXPECT_EQ(editor->X.Axis == &analyzer->frequencyAxis, row.frequencyAxis) << label;
    if (row.frequencyAxis) {
      EXPECT_DOUBLE_EQ(editor->X.Range.minimum, 1.3010299956639813);
      EXPECT_DOUBLE_EQ(editor->X.Range.maximum, 4.301029995663981);
      EXPECT_EQ(Printable(editor->X.Format(*editor, 3.0)), "1000 Hz");
    }
    EXPECT_EQ(Printable(editor->Y.Format(*editor, -12.0)), row.leftText) << label;
    EXPECT_EQ(editor->HasOption(YGraphEditor::kLabelsRight), row.rightLabels) << label;
    EXPECT_EQ(editor->HasOption(YGraphEditor::kRightLabelsFollowView), row.rightFollows) << label;
    if (row.rightLabels) {
      EXPECT_EQ(Printable(editor->RightY.Format(*editor, 3.5)), "+3.50 dB") << label;
    }
    binding.reset();
  }
}

// The peak is recomputed before each paint through the view's one computation (its cases are the
// view's): the largest shown curve, whatever the peak was.
TEST_F(AnalyzerGraphBindingTest, ThePeakComesFromTheShownCurvesBeforeEachPaint) {
  Bind();
  for (std::int32_t k = 0; k < 5; ++k) {
    analyzer->curveEnabled[k] = k == 0 || k == 2;
    Fill(analyzer->curveLayers[2 * k], 0.5f, 1.0f + k);
    Fill(analyzer->curveLayers[2 * k + 1], 0.5f, 10.0f + k);
  }
  analyzer->activeChannelMode = 2;
  analyzer->comparisonEnabled = false;
  analyzer->peakMaximum = -1.0f;
  PaintEditor();
  EXPECT_FLOAT_EQ(analyzer->peakMaximum, 3.0f);
}

// Hidden layers leave the picture; shown ones paint.
TEST_F(AnalyzerGraphBindingTest, OnlyShownLayersPaint) {
  Bind();
  analyzer->comparisonEnabled = false;
  for (YSpectrumLayer& layer : analyzer->curveLayers) layer.SetVisible(false);
  analyzer->comparisonLayer.SetVisible(false);
  RecordingDrawer hidden;
  editor->Paint(hidden);
  analyzer->curveLayers[0].SetVisible(true);
  Fill(analyzer->curveLayers[0], 0.01f, 0.5f);
  RecordingDrawer shown;
  editor->Paint(shown);
  EXPECT_GT(shown.calls.size(), hidden.calls.size());
}

// Analyzer, editor and binding go in every order; what is left of them is used after each end,
// so a pointer left behind to a side that went shows under the address sanitizer.
TEST_F(AnalyzerGraphBindingTest, AnyEndOrderLeavesNoPointerBehind) {
  enum Side { Analyzer, Editor, Binding };
  std::array<Side, 3> order{Analyzer, Editor, Binding};
  do {
    std::string name;
    for (Side side : order) name += side == Analyzer ? "analyzer " : side == Editor ? "editor " : "binding ";
    analyzer = std::make_unique<YSpectrumAnalyzer>();
    editor = MakeEditor();
    Bind();
    bool analyzerLives = true, editorLives = true, bindingLives = true;
    for (Side side : order) {
      if (side == Analyzer) {
        analyzer.reset();
        analyzerLives = false;
      } else if (side == Editor) {
        delete editor;
        editor = nullptr;
        editorLives = false;
      } else {
        binding.reset();
        bindingLives = false;
      }
      if (analyzerLives) {
        EXPECT_EQ(analyzer->GetGraphCount(), bindingLives ? 1 : 0) << name;
        analyzer->ApplyStyles();
      }
      if (editorLives) {
        EXPECT_EQ(editor->GetGraphs().size(), analyzerLives && bindingLives ? 11u : 0u) << name;
        if (!analyzerLives) {
          EXPECT_EQ(editor->X.Axis, nullptr) << name;
          EXPECT_EQ(editor->Y.Axis, nullptr) << name;
          EXPECT_EQ(editor->X.ViewMin.value, &editor->X.ViewMin.own) << name;
        }
        PaintEditor();
      }
      if (bindingLives) {
        EXPECT_EQ(binding->IsBound(), analyzerLives && editorLives) << name;
        binding->UpdateDisplayPeak();
        binding->RefreshGraphs();
      }
    }
    windows.clear();
  } while (std::next_permutation(order.begin(), order.end()));
}

}  // namespace
