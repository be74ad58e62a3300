#include <gtest/gtest.h>

#include <memory>

#include "analyzer/axes/YGraphAxis.h"
#include "gui/editors/graph/GraphGoldenTest.h"

// The graph editor's frame painted by the software drawer: a generator axis with axis lines, an
// own grid colour of alpha 200 and a readout flipped at the bottom-right corner; and a plot 59
// pixels wide, which has room for its two edge labels only.
namespace {

using GraphEditorGolden = GraphGoldenTest;

TEST_F(GraphEditorGolden, GeneratorAxisOwnGridColourAndFlippedReadout) {
  std::unique_ptr<YControl> window = MakeGoldenWindow("GraphGolden", {400, 300});
  ASSERT_NE(window, nullptr);
  auto* editor = new YGraphEditor(window.get(), YString::Literal("Graph"));
  YGraphAxis axis;
  axis.SetLinearWithUnit(-24, 24, 6, YString::Literal("dB"));
  editor->X.Axis = &axis;
  editor->GridColor = 0xC8A0C0E0;
  editor->Y.Range = {-24, 24};
  editor->SetOption(YGraphEditor::kMouseReadout, true);
  window->LayoutWindow();
  editor->Place({0, 0}, window->GetSize());
  editor->UpdatePlacementTree();
  const YRect plot = editor->PlotRect;
  backend->SetPointerPosition({100 + plot.right - 4, 100 + plot.bottom - 4});
  ExpectFilledWindowMatchesGolden(*window, "graph_editor_generator_axis");
}

TEST_F(GraphEditorGolden, APlotOf59PixelsShowsOnlyItsEdgeLabels) {
  // 105 wide less 41 on the left and 5 on the right, without the vertical zoom bar.
  std::unique_ptr<YControl> window = MakeGoldenWindow("GraphNarrow", {105, 140});
  ASSERT_NE(window, nullptr);
  auto* editor = new YGraphEditor(window.get(), YString::Literal("Graph"));
  editor->SetOption(YGraphEditor::kZoomY, false);
  window->LayoutWindow();
  editor->Place({0, 0}, window->GetSize());
  editor->UpdatePlacementTree();
  ASSERT_EQ(editor->PlotRect.right - editor->PlotRect.left + 1, 59);
  ExpectFilledWindowMatchesGolden(*window, "graph_editor_narrow_plot");
}

}  // namespace
