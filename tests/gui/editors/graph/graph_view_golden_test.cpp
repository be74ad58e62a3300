#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "gui/editors/graph/GraphGoldenTest.h"
#include "gui/editors/graph/GraphViewFixtures.h"
#include "gui/editors/graph/YGraphView.h"

// Envelope views painted by the software drawer: the element colour's alphas for line, fill and
// handles, the contrast colour inside the curvature circles, a single point, drawing mode and a
// live rubber band that colours the points it holds before the release.
namespace {

using GraphViewGolden = GraphGoldenTest;
using GraphView = YGraphEditor::GraphView;

struct Case {
  const char* golden;
  std::uint32_t color;
  std::function<void(YEnvelope&)> fill;
  // Runs after the editor was placed, with the view mapped.
  std::function<void(YGraphEditor&, GraphView&)> act;
};

class GraphViewGoldenRun : public GraphViewGolden {
 protected:
  void Run(const Case& c) {
    SCOPED_TRACE(c.golden);
    std::unique_ptr<YControl> window = MakeGoldenWindow("GraphViewGolden", {400, 300});
    ASSERT_NE(window, nullptr);
    auto* editor = new YGraphEditor(window.get(), YString::Literal("Graph"));
    GraphView view;
    view.OwnColor = c.color;
    c.fill(*view.GetEnvelope());
    editor->AddGraph(view, true);
    window->LayoutWindow();
    editor->Place({0, 0}, window->GetSize());
    editor->UpdatePlacementTree();
    view.UpdateMapping(*editor);
    if (c.act) c.act(*editor, view);
    // The pointer away from every point: no readout.
    backend->SetPointerPosition({0, 0});
    ExpectFilledWindowMatchesGolden(*window, c.golden);
    editor->RemoveElement(view);
  }
};

TEST_F(GraphViewGoldenRun, OpaqueWhiteDrawsLinesAt200FillAt100AndBlackCircleInsides) {
  Run({"graph_view_white", 0xFFFFFFFF, AddFivePoints, nullptr});
}

TEST_F(GraphViewGoldenRun, DarkBlueGetsPureBlueCircleInsides) {
  Run({"graph_view_dark_blue", 0xFF000040, AddFivePoints, nullptr});
}

TEST_F(GraphViewGoldenRun, OnePointDrawsItsCurveAndPointWithoutController) {
  Run({"graph_view_one_point", 0xFFFFFFFF, [](YEnvelope& e) { e.AddPoint(0.4, 0.6); }, nullptr});
}

TEST_F(GraphViewGoldenRun, DrawingModeDrawsOnlyFillAndCurve) {
  Run({"graph_view_drawing_mode", 0xFFFFFFFF,
       [](YEnvelope& e) {
         AddFivePoints(e);
         e.DrawingMode = true;
       },
       nullptr});
}

TEST_F(GraphViewGoldenRun, LiveRubberBandColoursThePointsItHolds) {
  Run({"graph_view_rubber_band", 0xFFFFFFFF, AddFivePoints, [](YGraphEditor& editor, GraphView& view) {
         // From empty space below the middle of the plot up over the second and third points.
         const auto at = [&](double x, double y) {
           YInputEvent event;
           event.x = static_cast<std::int32_t>(view.XToPixel(x));
           event.y = static_cast<std::int32_t>(view.YToPixel(y));
           return event;
         };
         YInputEvent press = at(0.15, 0.05);
         press.type = YInputEvent::kLeftDown;
         ASSERT_TRUE(view.OnEvent(editor, press));
         YInputEvent move = at(0.6, 0.8);
         move.type = YInputEvent::kMouseMove;
         move.modifiers = YInputEvent::kLeftButton;
         ASSERT_TRUE(view.OnEvent(editor, move));
         ASSERT_EQ(view.GetEnvelope()->CountFlaggedPoints(), 0);
       }});
}

}  // namespace
