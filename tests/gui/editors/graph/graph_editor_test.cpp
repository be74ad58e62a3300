/*
 * Drives a graph editor through its zoom bars, layout, input, stored state and help export, and
 * checks the rectangles, view and links that result. Graphs are borrowed: the tests own them,
 * while the editor holds links that have to be undone whichever side dies first. The view runs
 * from 0 to 1 on both axes, and the vertical zoom bar counts the opposite way from the view. The
 * GPU switch and the help export mode are reached through global functions, so their values are
 * shared state that a test sets for itself.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "analyzer/axes/YGraphAxis.h"
#include "gui/editors/graph/GraphEditorFixtures.h"
#include "gui/editors/help/YHelpExport.h"

namespace {

// The plot's insets from the client rectangle: left, top, right, bottom.
struct Insets {
  std::int32_t left, top, right, bottom;
};

// Measures inward from the client's edges, so an inset is positive while the plot lies inside the
// client and 0 where the two edges meet.
Insets PlotInsets(const YGraphEditor& editor) {
  const YRect& c = editor.GetClientRect();
  const YRect& p = editor.PlotRect;
  return {p.left - c.left, p.top - c.top, c.right - p.right, c.bottom - p.bottom};
}

// The labels make the wide margins. At scale 1.0 the left inset is 41 and the bottom one 17; at
// 1.5 they become 59 and 23, while the plain inset of 5 stays as it is. Without labels a side
// falls back to 5, labels on the right mirror the 41, and hiding the axes brings all four to 0.
TEST_F(GraphEditorTest, LayoutMarginsFollowTheOptionsAndTheScale) {
  struct Row {
    const char* what;
    double scale;
    void (*setup)(YGraphEditor&);
    Insets insets;
  };
  const Row rows[] = {
      {"new editor", 1.0, [](YGraphEditor&) {}, {41, 5, 5, 17}},
      {"scaled labels", 1.5, [](YGraphEditor&) {}, {59, 5, 5, 23}},
      {"right labels", 1.0, [](YGraphEditor& e) { e.SetOption(YGraphEditor::kLabelsRight, true); }, {41, 5, 41, 17}},
      {"axis lines only", 1.0,
       [](YGraphEditor& e) {
         e.SetOption(YGraphEditor::kLabelsX, false);
         e.SetOption(YGraphEditor::kLabelsLeft, false);
       },
       {5, 5, 5, 5}},
      {"bare picture", 1.0, [](YGraphEditor& e) { e.HideAxesAndZoomers(); }, {0, 0, 0, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TestStyle scaled(row.scale);
    YGraphEditor* editor = MakeEditor();
    window->SetStyle(&scaled);
    // The options are set before Place, so that the layout measured below is made with them.
    row.setup(*editor);
    Place(*editor, {400, 300});
    const Insets got = PlotInsets(*editor);
    EXPECT_EQ(got.left, row.insets.left);
    EXPECT_EQ(got.top, row.insets.top);
    EXPECT_EQ(got.right, row.insets.right);
    EXPECT_EQ(got.bottom, row.insets.bottom);
    const YRect& p = editor->PlotRect;
    const YRect& c = editor->GetClientRect();
    // The frame stands two pixels outside the plot on all four sides.
    EXPECT_EQ(editor->FrameRect, (YRect{p.left - 2, p.top - 2, p.right + 2, p.bottom + 2}));
    // The layer shares the frame's left and bottom edges but runs on to the client's top and right
    // edges. With insets of 5 it therefore reaches 3 pixels further than the frame there.
    EXPECT_EQ(editor->LayerRect, (YRect{p.left - 2, c.top, c.right, p.bottom + 2}));
    // The zoom bars sit outside the client area and are shown exactly with their option.
    EXPECT_EQ(editor->X.Zoomer->HasFlag(flags::kVisible), editor->HasOption(YGraphEditor::kZoomX));
    EXPECT_EQ(editor->Y.Zoomer->HasFlag(flags::kVisible), editor->HasOption(YGraphEditor::kZoomY));
    // The style is a local of this loop turn, so the window has to let go of its address before
    // the turn ends.
    window->SetStyle(nullptr);
    windows.clear();
  }
}

TEST_F(GraphEditorTest, ANewEditorHasTheDocumentedOptionsAndShowsItsZoomBarsBesideTheClient) {
  YGraphEditor* editor = MakeEditor();
  // The option bytes are compared whole, so a changed default fails here even if no other test
  // uses that option.
  EXPECT_EQ(editor->Flags[0], 0xBC);
  EXPECT_EQ(editor->Flags[1], 0x0F);
  EXPECT_EQ(editor->Flags[2], 0x00);
  EXPECT_EQ(editor->GetLookKind(), 5);
  const YRect& c = editor->GetClientRect();
  // Rectangles include their last pixel, so a bar beside the client starts strictly beyond its
  // bottom or right.
  EXPECT_GT(editor->X.Zoomer->GetPosition().y, c.bottom);
  EXPECT_GT(editor->Y.Zoomer->GetPosition().x, c.right);
  EXPECT_EQ(editor->X.Zoomer->GetMinimalPage(), 1e-8);
}

TEST_F(GraphEditorTest, TheViewFollowsTheZoomBarsWithTheVerticalBarTurnedRound) {
  YGraphEditor* editor = MakeEditor();
  FakeGraph graph;
  editor->AddGraph(graph, false);
  // The baseline is read after AddGraph, so that a mapping done while adding does not pass for one
  // caused by the zoom bars.
  const std::int32_t mappings = graph.mappings;
  editor->X.Zoomer->SetRange(0.0, 1.0, 0.25, 0.5, true);
  editor->Y.Zoomer->SetRange(0.0, 1.0, 0.1, 0.3, true);
  // Horizontally the view is the scroll position and that plus the page: 0.25 to 0.25 + 0.5 =
  // 0.75. Vertically both are taken from 1: 1 - 0.1 - 0.3 = 0.6 up to 1 - 0.1 = 0.9.
  EXPECT_EQ(View(*editor), "0.25 0.75 0.6 0.9");
  EXPECT_GT(graph.mappings, mappings);
  // The layout puts the view back into the bars as it found it.
  Place(*editor, {400, 300});
  EXPECT_DOUBLE_EQ(editor->Y.Zoomer->GetScrollPosition(), 0.1);
  EXPECT_DOUBLE_EQ(editor->Y.Zoomer->GetPage(), 0.3);
  EXPECT_EQ(View(*editor), "0.25 0.75 0.6 0.9");
}

TEST_F(GraphEditorTest, AddGraphTakesTheRangeOfTheFirstGraphOnlyAndLayersOnlyWithoutGPU) {
  YGraphEditor* editor = MakeEditor();
  FakeGraph first, second;
  first.range[0] = 20, first.range[1] = 20000, first.range[2] = -24, first.range[3] = 24;
  second.range[0] = 5, second.range[1] = 6;
  editor->AddGraph(first, true);
  editor->AddGraph(second, true);
  // The second graph's 5 to 6 leaves no trace, although it was added with the same argument as the
  // first.
  EXPECT_EQ(editor->X.Range.minimum, 20);
  EXPECT_EQ(editor->X.Range.maximum, 20000);
  EXPECT_EQ(editor->Y.Range.minimum, -24);
  EXPECT_EQ(first.Owner, static_cast<YDisplayElementOwner*>(editor));
  // Still one mapping after two adds: a further graph does not make the editor map the earlier one
  // again.
  EXPECT_EQ(first.mappings, 1);
  EXPECT_EQ(first.Attachment, nullptr);

  struct Row {
    std::int32_t gpu;
    std::uint8_t flags;
    bool layered;
  };
  // The flags 0x07 and 0x03 differ in the bit 0x04, which asks for a layer. It is granted with the
  // GPU setting at 0 and refused with it at 2.
  for (const Row& row : {Row{2, 0x07, false}, Row{0, 0x03, false}, Row{0, 0x07, true}}) {
    GetGPUSettings().enable = row.gpu;
    FakeGraph graph;
    graph.Flags = row.flags;
    editor->AddGraph(graph, false);
    auto* layer = dynamic_cast<YGraphEditor::GraphLayer*>(graph.Attachment.get());
    EXPECT_EQ(layer != nullptr, row.layered) << row.gpu << " " << int(row.flags);
    if (layer != nullptr) {
      EXPECT_EQ(layer->GetParent(), editor);
      EXPECT_TRUE(layer->HasFlag(flags::kMouseTransparent));
      Place(*editor, {400, 300});
      const YRect& r = editor->LayerRect;
      EXPECT_EQ(layer->GetPosition(), (YPoint{r.left, r.top}));
      // Both edges of the rectangle belong to it, hence the added 1 in width and height.
      EXPECT_EQ(layer->GetSize(), (YSize{r.right - r.left + 1, r.bottom - r.top + 1}));
    }
    // A graph that dies first leaves the editor's list, and takes its layer with it.
  }
  // The graphs made in the loop died with their turns, which leaves first and second.
  EXPECT_EQ(editor->GetGraphs().size(), 2u);
  EXPECT_EQ(editor->GetChildren().size(), 2u);
}

TEST_F(GraphEditorTest, GraphsOutliveTheirEditorAndLoseOnlyTheirLinks) {
  GetGPUSettings().enable = 0;
  // The graph lives on the heap so that the test decides when it dies, here after the editor.
  auto graph = std::make_unique<FakeGraph>();
  graph->Flags = 0x07;
  {
    YGraphEditor* editor = MakeEditor();
    editor->AddGraph(*graph, false);
    ASSERT_NE(graph->Attachment, nullptr);
    windows.clear();
  }
  EXPECT_EQ(graph->Owner, nullptr);
  EXPECT_EQ(graph->Attachment, nullptr);
  // The graph's destructor now runs with no editor left, so it has to cope with the cleared links.
  graph.reset();
}

TEST_F(GraphEditorTest, ABoundViewRangeHoldsTheViewAndTheZoomLocks) {
  YGraphEditor* editor = MakeEditor();
  YGraphViewRange range{0.2, 0.6, 0.1, 0.5, 0, 0};
  editor->BindViewRange(&range);
  EXPECT_TRUE(editor->X.ViewMin.changed);
  EXPECT_EQ(View(*editor), "0.2 0.6 0.1 0.5");
  EXPECT_DOUBLE_EQ(editor->X.Zoomer->GetScrollPosition(), 0.2);
  // The bar runs against the view, so a view top of 0.5 gives the position 1 - 0.5 = 0.5.
  EXPECT_DOUBLE_EQ(editor->Y.Zoomer->GetScrollPosition(), 0.5);
  // Zooming writes into the range.
  editor->X.Zoomer->SetRange(0.0, 1.0, 0.3, 0.2, true);
  // Position 0.3 and page 0.2 arrive as the limits 0.3 and 0.3 + 0.2 = 0.5.
  EXPECT_DOUBLE_EQ(range.MinX, 0.3);
  EXPECT_DOUBLE_EQ(range.MaxX, 0.5);
  // A locked axis refuses the wheel's zoom inside the plot but not over its labels.
  range.LX = 1;
  EXPECT_TRUE(editor->X.Zoomer->IsLocked());
  Send(*editor, YInputEvent::kWheel, PlotPoint(*editor, 0.5, 0.5), 0, 120);
  EXPECT_DOUBLE_EQ(range.MaxX - range.MinX, 0.2);
  const YRect& p = editor->PlotRect;
  // Three pixels below the plot the pointer is over the labels, where the lock does not hold. One
  // step of 120 narrows the view to 0.8 of its width: 0.2 becomes 0.16.
  Send(*editor, YInputEvent::kWheel, {(p.left + p.right) / 2, p.bottom + 3}, 0, 120);
  EXPECT_NEAR(range.MaxX - range.MinX, 0.16, 1e-12);
  // Unbound, the editor keeps its own values again.
  editor->BindViewRange(nullptr);
  editor->X.Zoomer->SetRange(0.0, 1.0, 0.0, 1.0, true);
  // The range keeps its last width although the bar now shows the whole axis. Its lock is still
  // set too, but no longer reaches the bar.
  EXPECT_NEAR(range.MaxX - range.MinX, 0.16, 1e-12);
  EXPECT_FALSE(editor->X.Zoomer->IsLocked());
}

TEST_F(GraphEditorTest, ContentSizeIsTheMarginsAroundTheLargestGraphOrTheLeastSpacing) {
  YGraphEditor* editor = MakeEditor();
  std::int32_t width = 0, height = 0;
  editor->GetContentSize(width, height);
  // The margins are worked out from the laid out plot rather than written as numbers, so this test
  // does not depend on the label widths.
  const std::int32_t marginX = 400 - (editor->PlotRect.right - editor->PlotRect.left + 1);
  const std::int32_t marginY = 300 - (editor->PlotRect.bottom - editor->PlotRect.top + 1);
  EXPECT_EQ(width, marginX + 60);
  EXPECT_EQ(height, marginY + 30);
  FakeGraph graph;
  graph.minimal = {200, 20};
  editor->AddGraph(graph, false);
  editor->GetContentSize(width, height);
  // The two directions are decided separately: the graph's 200 beats the least width of 60, while
  // its height of 20 loses to 30.
  EXPECT_EQ(width, marginX + 200);
  EXPECT_EQ(height, marginY + 30);
}

TEST_F(GraphEditorTest, HelpNamesTheZoomGesturesAndGathersTheVisibleGraphs) {
  struct Row {
    bool zoomX, zoomY;
    std::int32_t items;
  };
  for (const Row& row : {Row{true, true, 4}, Row{true, false, 1}, Row{false, false, 0}}) {
    YGraphEditor* editor = MakeEditor();
    editor->SetOption(YGraphEditor::kZoomX, row.zoomX);
    editor->SetOption(YGraphEditor::kZoomY, row.zoomY);
    YXMLItem node("help");
    editor->ExportHelp(node);
    EXPECT_EQ(Printable(node.GetAttributeString("controlname", YString())), "Graph editor");
    EXPECT_EQ(node.CountSubItems(YString::Literal("controlitem")), row.items);
    EXPECT_FALSE(node.HasAttribute("info"));
    windows.clear();
  }
  YGraphEditor* editor = MakeEditor();
  editor->SetHelpText(YString::Literal("Own. "));
  FakeGraph shown("a"), hidden("b"), unnamed("c");
  shown.helpName = "Band layer";
  hidden.helpName = "Hidden layer";
  // With these flags the graph is not visible, so its help name must not turn up in the text.
  hidden.Flags = 0x01;
  editor->AddGraph(shown, false);
  editor->AddGraph(hidden, false);
  editor->AddGraph(unnamed, false);
  YXMLItem node("help");
  editor->ExportHelp(node);
  // The editor's own text comes first, then the visible graph under a header. The graph without a
  // help name adds nothing, not even an empty header.
  EXPECT_EQ(Printable(node.GetAttributeString("info", YString())),
            "Own. <header1>Band layer</header1>About it.<li>first</li><li>second</li>");
}

TEST_F(GraphEditorTest, SubWindowHelpGoesOneLevelDeeperUnlessSubWindowsAreSkipped) {
  struct CountingGraph : FakeGraph {
    // The level is noted during the call, because the editor puts it back before it returns.
    void ExportSubWindowHelp(YDisplayElementOwner&, YHelpExport& help) override { levels.push_back(help.Level); }
    std::vector<std::int32_t> levels;
  };
  struct Listener : YTrackedObject {
    std::int32_t Heard(YHelpExportArgs& args) {
      ++heard;
      EXPECT_NE(args.help, nullptr);
      return 0;
    }
    std::int32_t heard = 0;
  };
  YGraphEditor* editor = MakeEditor();
  CountingGraph graph;
  editor->AddGraph(graph, false);
  Listener listener;
  editor->OnHelpExportEvent.AddHandler(&listener, &Listener::Heard);
  YHelpExport help;
  help.Level = 2;
  editor->ExportSubWindowHelp(help);
  // Mode 2 skips the graphs but still raises the event, which is why the listener hears two calls
  // while one level is recorded. The mode is shared, so it goes back to 0 afterwards.
  HelpExportMode() = 2;
  editor->ExportSubWindowHelp(help);
  HelpExportMode() = 0;
  EXPECT_EQ(graph.levels, (std::vector<std::int32_t>{3}));
  EXPECT_EQ(help.Level, 2);
  EXPECT_EQ(listener.heard, 2);
}

TEST_F(GraphEditorTest, StateKeepsEachGraphUnderItsNumberAndSkipsMissingNodes) {
  YGraphEditor* editor = MakeEditor();
  FakeGraph a("a"), b("b"), c("c");
  a.state = "one", b.state = "two", c.state = "three";
  for (FakeGraph* graph : {&a, &b, &c}) editor->AddGraph(*graph, false);
  editor->X.Zoomer->SetRange(0.0, 1.0, 0.5, 0.25, true);
  YXMLItem saved("state");
  EXPECT_TRUE(editor->SaveState(saved));
  ASSERT_NE(saved.FindSubItem(YString::Literal("graph2")), nullptr);
  // The numbers count from 0, so this takes out the node of b. That c still gets its own state
  // back shows that nodes are found by number and not by their order.
  saved.RemoveSubItem(saved.FindSubItem(YString::Literal("graph1")), false);
  a.state = b.state = c.state = "changed";
  // The view is moved away first; otherwise the last check would pass without anything being
  // loaded.
  editor->X.Zoomer->SetRange(0.0, 1.0, 0.0, 1.0, true);
  editor->LoadState(saved);
  EXPECT_EQ(a.state, "one");
  EXPECT_EQ(b.state, "changed");
  EXPECT_EQ(c.state, "three");
  // The view comes back through the zoom bars' own state.
  EXPECT_EQ(View(*editor), "0.5 0.75 0 1");
}

TEST_F(GraphEditorTest, AnEditorWithoutGraphsSavesOnlyTheBaseState) {
  YGraphEditor* editor = MakeEditor();
  YXMLItem saved("state");
  YXMLItem base("state");
  editor->SaveState(saved);
  // The qualified call goes round the editor's override and gives the plain control state to
  // compare with.
  editor->YControl::SaveState(base);
  EXPECT_EQ(saved.Compare(base), 0);
}

TEST_F(GraphEditorTest, TheAnalyzerSeesThePlotTheViewAndSetsLevelRangesAndColours) {
  YGraphEditor* editor = MakeEditor();
  YAnalyzerGraph& graph = editor->GetAnalyzerGraph();
  const YRect& p = editor->PlotRect;
  const YAnalyzerGraph::Rect plot = graph.GetPlotRect();
  EXPECT_EQ(plot.left, p.left);
  EXPECT_EQ(plot.bottom, p.bottom);
  editor->X.Zoomer->SetRange(0.0, 1.0, 0.2, 0.5, true);
  EXPECT_DOUBLE_EQ(graph.GetVisibleRangeX().low, 0.2);
  EXPECT_DOUBLE_EQ(graph.GetVisibleRangeX().high, 0.7);
  YGraphAxis left, right;
  graph.SetLevelRange(0, -90, 0, left);
  graph.SetLevelRange(1, -30, 30, right);
  EXPECT_EQ(editor->Y.Range.minimum, -90);
  EXPECT_EQ(editor->RightY.Range.maximum, 30);
  // The editor holds the address of the axis it was given and not a copy. Level index 0 stands for
  // the left scale and 1 for the right one.
  EXPECT_EQ(editor->Y.Axis, &left);
  EXPECT_EQ(editor->RightY.Axis, &right);
  graph.SetColors(0xFF102030, 0x80405060);
  EXPECT_EQ(editor->LabelColor, 0xFF102030u);
  EXPECT_EQ(editor->GridColor, 0x80405060u);
}

}  // namespace
