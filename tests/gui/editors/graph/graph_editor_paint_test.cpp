/*
 * Paints the graph editor into a drawer that records lines, fills and outlines, and checks grid,
 * labels, graph order, locking, crosshair, hints and margins from those records. Style colours and
 * metrics are fixed by the recorder, so the expected colours can be worked out as constants.
 * Formatters set on the axes double as probes: they log the values to be labelled or the state of
 * the lock at that moment. Many tests call Paint directly on a plot rectangle they have set
 * themselves, and the last one goes through a real style and a screenshot, because it needs
 * measured text and a fresh layout.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "analyzer/axes/YGraphAxis.h"
#include "foundation/system/YException.h"
#include "foundation/threads/YLockable.h"
#include "gui/drawing/fonts/YFont.h"
#include "gui/drawing/images/YBitmap.h"
#include "gui/editors/graph/GraphEditorFixtures.h"
#include "gui/editors/graph/GraphGoldenStyle.h"
#include "gui/styles/YStyle.h"

namespace {

constexpr std::uint32_t kStyleColor1 = 0xC0204060;
// Metrics 38, 39 and 40: major grid, minor grid and label alphas out of 256.
constexpr std::int32_t kMajorMetric = 100, kMinorMetric = 50, kLabelMetric = 200;

// Records the one-pixel lines and outlines a paint draws; style queries answer fixed values.
struct PaintRecorder : RecordingDrawer {
  struct Fill {
    YRect rect;
    std::uint32_t color;
  };
  // Index 1 has an alpha below 255, so a scaled alpha shows whether the style's own alpha was
  // taken into account.
  std::uint32_t GetStyleColor(std::int32_t index) override { return index == 1 ? kStyleColor1 : 0xFF102030; }
  std::int32_t GetStyleMetric(std::int32_t index) override {
    return index == 38 ? kMajorMetric : index == 39 ? kMinorMetric : index == 40 ? kLabelMetric : 0;
  }
  YRect GetClipRect() override { return clip; }
  // Each override records its call and then hands it on, so the base recorder still sees
  // everything that is drawn.
  void FillRectangle(const YRect& rect, std::uint32_t color, std::int32_t mode) override {
    fills.push_back({rect, color});
    RecordingDrawer::FillRectangle(rect, color, mode);
  }
  void Line(YPoint from, YPoint to, const YPen& pen) override {
    // The two ends are kept as given, so left may exceed right and top may exceed bottom here.
    lines.push_back({{from.x, from.y, to.x, to.y}, pen.color});
    RecordingDrawer::Line(from, to, pen);
  }
  void Rectangle(const YRect& rect, std::uint32_t color, std::int32_t mode) override {
    outlines.push_back({rect, color});
    RecordingDrawer::Rectangle(rect, color, mode);
  }
  // Vertical lines (one pixel wide, taller than one) of a colour.
  std::int32_t CountVertical(std::uint32_t color) const {
    return std::int32_t(std::count_if(fills.begin(), fills.end(), [&](const Fill& f) {
      // Rectangles include their right and bottom pixels, so equal left and right means one pixel
      // wide. The height test keeps single pixels from counting as lines.
      return f.rect.left == f.rect.right && f.rect.bottom > f.rect.top && f.color == color;
    }));
  }
  std::int32_t CountHorizontal(std::uint32_t color) const {
    return std::int32_t(std::count_if(fills.begin(), fills.end(), [&](const Fill& f) {
      return f.rect.top == f.rect.bottom && f.rect.right > f.rect.left && f.color == color;
    }));
  }
  // Kept in paint order, which the tests that look at the first line or the last fill depend on.
  std::vector<Fill> fills, lines, outlines;
};

// (a + 1) × m / 256.
constexpr std::uint32_t Scaled(std::uint32_t alpha, std::uint32_t metric) { return ((alpha + 1) * metric) >> 8; }
// Style colour 1 made contrasting: its largest channel 0x60 is scaled to 255.
constexpr std::uint32_t kContrastRGB = (0x20 * 255 / 0x60) << 16 | (0x40 * 255 / 0x60) << 8 | 255;
// Worked out, (0xC0 + 1) * 100 / 256 = 75, or 0x4B. The contrasting colour has channels 32 * 255 /
// 96 = 85, 64 * 255 / 96 = 170 and 255, so the whole is 0x4B55AAFF.
constexpr std::uint32_t kMajor = Scaled(0xC0, kMajorMetric) << 24 | kContrastRGB;
// The same colour at half the metric: 193 * 50 / 256 = 37 after truncation.
constexpr std::uint32_t kMinor = Scaled(0xC0, kMinorMetric) << 24 | kContrastRGB;
// Labels keep the plain style colour, without the contrast step, at alpha 193 * 200 / 256 = 150.
constexpr std::uint32_t kLabel = Scaled(0xC0, kLabelMetric) << 24 | 0x204060;

class GraphEditorPaintTest : public GraphEditorTest {
 protected:
  // Records the values each axis formats.
  void Record(YGraphEditor& editor) {
    // The comma expression logs the value first and then returns the text. The lists belong to the
    // fixture and grow with every paint, so a test that paints again has to clear them.
    editor.X.SetFormat([this](const YGraphEditor&, double v) { return xValues.push_back(v), YString::Literal("x"); });
    editor.Y.SetFormat([this](const YGraphEditor&, double v) { return yValues.push_back(v), YString::Literal("y"); });
    editor.RightY.SetFormat(
        [this](const YGraphEditor&, double v) { return rightValues.push_back(v), YString::Literal("r"); });
  }
  std::vector<double> xValues, yValues, rightValues;
};

TEST_F(GraphEditorPaintTest, BuiltInGridAndLabelsFollowThePlotWidthAndTheStyleColours) {
  struct Row {
    std::int32_t plotWidth;
    std::int32_t xLabels;
    std::int32_t majorVertical, minorVertical;
  };
  // n = (W / 60) × 4 × 2 lines less one; every fourth is major.
  for (const Row& row : {Row{59, 2, 0, 0}, Row{60, 2, 1, 6}, Row{240, 5, 7, 24}}) {
    YGraphEditor* editor = MakeEditor();
    Record(*editor);
    // The right edge is part of the plot, hence the less one.
    editor->PlotRect.right = editor->PlotRect.left + row.plotWidth - 1;
    PaintRecorder drawer;
    editor->Paint(drawer);
    EXPECT_EQ(std::int32_t(xValues.size()), row.xLabels) << row.plotWidth;
    EXPECT_EQ(drawer.CountVertical(kMajor), row.majorVertical) << row.plotWidth;
    EXPECT_EQ(drawer.CountVertical(kMinor), row.minorVertical) << row.plotWidth;
    // The axis lines in the label colour.
    ASSERT_GE(drawer.lines.size(), 2u);
    EXPECT_EQ(drawer.lines[0].color, kLabel);
    // Without this the next row would count this row's labels as well.
    xValues.clear();
    windows.clear();
  }
}

TEST_F(GraphEditorPaintTest, AnOwnGridColourGivesMajorLinesItsAlphaAndMinorLinesHalfOfIt) {
  YGraphEditor* editor = MakeEditor();
  editor->GridColor = 0xC8102030;
  PaintRecorder drawer;
  editor->Paint(drawer);
  EXPECT_GT(drawer.CountVertical(0xC8102030), 0);
  EXPECT_GT(drawer.CountHorizontal(0xC8102030), 0);
  // Half of alpha 0xC8 is 0x64, with the colour itself unchanged.
  EXPECT_GT(drawer.CountVertical(0x64102030), 0);
  // An own colour replaces the style colours altogether, so neither of them may appear.
  EXPECT_EQ(drawer.CountVertical(kMajor) + drawer.CountVertical(kMinor), 0);
}

TEST_F(GraphEditorPaintTest, LeftLabelsFollowTheViewAndRightLabelsTheWholeRangeUnlessAsked) {
  YGraphEditor* editor = MakeEditor();
  Record(*editor);
  // As the analyzer display sets it: right labels over the whole range.
  editor->SetOption(YGraphEditor::kLabelsRight, true);
  editor->SetOption(YGraphEditor::kRightLabelsFollowView, false);
  editor->Y.Range = {-24, 24};
  editor->RightY.Range = {0, 100};
  // The view covers 0.25..0.75 of the range. On -24..24 that is -24 + 0.25 * 48 = -12 up to 12,
  // and on the right axis's 0..100 it would be 25 up to 75.
  editor->Y.Zoomer->SetRange(0.0, 1.0, 0.25, 0.5, true);
  PaintRecorder drawer;
  editor->Paint(drawer);
  ASSERT_GE(yValues.size(), 2u);
  // The two edge labels are formatted first, lowest value and then highest, so the first two
  // entries are the ends of the labelled range.
  EXPECT_DOUBLE_EQ(yValues[0], -12);
  EXPECT_DOUBLE_EQ(yValues[1], 12);
  ASSERT_GE(rightValues.size(), 2u);
  EXPECT_DOUBLE_EQ(rightValues[0], 0);
  EXPECT_DOUBLE_EQ(rightValues[1], 100);
  rightValues.clear();
  editor->SetOption(YGraphEditor::kRightLabelsFollowView, true);
  editor->Paint(drawer);
  EXPECT_DOUBLE_EQ(rightValues[0], 25);
  EXPECT_DOUBLE_EQ(rightValues[1], 75);
}

TEST_F(GraphEditorPaintTest, GeneratedMarksGiveGridAndSnapValuesWithoutTheEndsUnderAxisLines) {
  struct Row {
    bool axisLines;
    bool withEnds;
  };
  for (const Row& row : {Row{true, false}, Row{false, true}}) {
    YGraphEditor* editor = MakeEditor();
    Record(*editor);
    YGraphAxis axis;
    // Values 0 to 4 in steps of 1 fall at quarters of the axis. Splitting each step in four puts
    // the minor lines at sixteenths, from 1 / 16 = 0.0625 to 15 / 16 = 0.9375.
    axis.SetLinear(0, 4, 1);
    editor->X.Axis = &axis;
    editor->SetOption(YGraphEditor::kAxisLines, row.axisLines);
    PaintRecorder drawer;
    editor->Paint(drawer);
    // The generator answered: no built-in labels.
    EXPECT_TRUE(xValues.empty());
    // An exact search works because the values looked up are sixteenths, which a double holds
    // without rounding.
    const auto has = [&](double v) {
      return std::find(editor->X.SnapValues.begin(), editor->X.SnapValues.end(), v) != editor->X.SnapValues.end();
    };
    EXPECT_TRUE(has(0.5));
    EXPECT_EQ(has(0.0), row.withEnds);
    EXPECT_EQ(has(1.0), row.withEnds);
    // The minor lines between the majors are there either way: four parts of each of four steps.
    EXPECT_TRUE(has(0.0625));
    EXPECT_TRUE(has(0.9375));
    // The editor points at this row's axis, so it has to go before the axis leaves scope.
    windows.clear();
  }
  // An axis with nothing to show leaves the labels to the editor.
  YGraphEditor* editor = MakeEditor();
  Record(*editor);
  YGraphAxis empty;
  editor->X.Axis = &empty;
  PaintRecorder drawer;
  editor->Paint(drawer);
  // The built-in labels return, but they supply no snap values.
  EXPECT_GE(xValues.size(), 2u);
  EXPECT_TRUE(editor->X.SnapValues.empty());
}

TEST_F(GraphEditorPaintTest, GraphsPaintBackToFrontWithTheTopPassLastAndLayeredOnesOnTheirOwn) {
  GetGPUSettings().enable = 0;
  YGraphEditor* editor = MakeEditor();
  std::vector<std::string> order;
  FakeGraph a("a"), top("top"), hidden("hidden"), layered("layered"), b("b");
  // The pass flags are added to what the graph already has, while the hidden graph's flags are
  // replaced outright.
  top.Flags |= YDisplayElement::kUpperPass;
  hidden.Flags = 0x01;
  layered.Flags |= YDisplayElement::kCreatesControl;
  for (FakeGraph* graph : {&a, &top, &hidden, &layered, &b}) {
    // One shared list, so the order across graphs can be compared.
    graph->log = &order;
    editor->AddGraph(*graph, false);
  }
  PaintRecorder drawer;
  editor->Paint(drawer);
  // A graph added earlier is painted later and so lies on top: b before a. The upper-pass graph
  // comes after both although it was added before b, and the hidden and layered ones are left out.
  EXPECT_EQ(order, (std::vector<std::string>{"b", "a", "top"}));
  // The layer paints its graph through a drawer moved by the layer's place.
  order.clear();
  // The editor hangs the layer on the graph itself, and the cast confirms that it is the kind of
  // control expected.
  auto* layer = dynamic_cast<YGraphEditor::GraphLayer*>(layered.Attachment.get());
  ASSERT_NE(layer, nullptr);
  layer->Paint(drawer);
  EXPECT_EQ(order, (std::vector<std::string>{"layered"}));
}

TEST_F(GraphEditorPaintTest, TheDataLockIsHeldOverTheAxesOnly) {
  struct CountingLock : YLockable {
    bool Lock(bool, bool exclusive) override {
      EXPECT_TRUE(exclusive);
      // The depth rises with each Lock and falls with each Unlock, so 0 at the end means that the
      // two were balanced.
      return ++held, true;
    }
    void Unlock(bool) override { --held; }
    std::int32_t held = 0;
  };
  struct LockCheckingGraph : FakeGraph {
    // Samples the lock depth at the moment the graph is painted; the starting -1 stands for not
    // painted at all.
    void Paint(YDisplayElementOwner&, YDrawer&) override { heldWhilePainting = lock->held; }
    CountingLock* lock = nullptr;
    std::int32_t heldWhilePainting = -1;
  };
  YGraphEditor* editor = MakeEditor();
  CountingLock lock;
  editor->DataLock = &lock;
  std::int32_t heldWhileFormatting = -1;
  // The formatter runs while the axes are drawn, which makes it the place to see whether the lock
  // is held then.
  editor->X.SetFormat([&](const YGraphEditor&, double) { return heldWhileFormatting = lock.held, YString(); });
  LockCheckingGraph graph;
  graph.lock = &lock;
  editor->AddGraph(graph, false);
  PaintRecorder drawer;
  editor->Paint(drawer);
  EXPECT_EQ(heldWhileFormatting, 1);
  EXPECT_EQ(graph.heldWhilePainting, 0);
  EXPECT_EQ(lock.held, 0);
  // A formatter that fails ends the axes only: the lock is free and the graphs still paint.
  editor->X.SetFormat([](const YGraphEditor&, double) -> YString { throw YException(YString::Literal("bad")); });
  // Set back to -1 so that the 0 below proves the graph was painted again after the formatter
  // threw, and is not left over from the first paint.
  graph.heldWhilePainting = -1;
  editor->Paint(drawer);
  EXPECT_EQ(lock.held, 0);
  EXPECT_EQ(graph.heldWhilePainting, 0);
}

TEST_F(GraphEditorPaintTest, CrosshairReadoutAndHintAppearOnlyWithTheMouseInsideThePlot) {
  YGraphEditor* editor = MakeEditor();
  editor->SetOption(YGraphEditor::kCrosshairX, true);
  editor->SetOption(YGraphEditor::kCrosshairY, true);
  editor->SetOption(YGraphEditor::kMouseReadout, true);
  const YRect plot = editor->PlotRect;
  // The crosshair uses the label's colour at its own strength: 193 * 80 / 256 = 60.
  const std::uint32_t crosshair = Scaled(0xC0, 80) << 24 | 0x204060;
  struct Row {
    YPoint mouse;
    bool drawn;
  };
  for (const Row& row : {Row{{plot.left + 10, plot.top + 10}, true}, Row{{plot.left - 3, plot.top + 10}, false}}) {
    // The backend takes screen positions and the window sits at 100, 100, so the offset turns an
    // editor point into a screen point.
    backend->SetPointerPosition({100 + row.mouse.x, 100 + row.mouse.y});
    PaintRecorder drawer;
    editor->Paint(drawer);
    // The position is tracked even outside the plot; only the drawing depends on being inside.
    EXPECT_EQ(editor->MousePos, row.mouse);
    EXPECT_EQ(drawer.CountVertical(crosshair), row.drawn ? 1 : 0);
    EXPECT_EQ(drawer.CountHorizontal(crosshair), row.drawn ? 1 : 0);
    // The readout's box: outline, fill and text.
    EXPECT_EQ(drawer.outlines.size(), row.drawn ? 1u : 0u);
  }
}

TEST_F(GraphEditorPaintTest, AHintNearTheBottomRightCornerFlipsToTheOtherSideOfTheMouse) {
  YGraphEditor* editor = MakeEditor();
  FakeGraph graph;
  graph.hint = YString::Literal("hint");
  editor->AddGraph(graph, false);
  const YRect plot = editor->PlotRect;
  struct Row {
    YPoint mouse;
    bool flippedX, flippedY;
  };
  for (const Row& row : {Row{{plot.left + 5, plot.top + 5}, false, false},
                         Row{{plot.right - 5, plot.bottom - 5}, true, true},
                         Row{{plot.right - 5, plot.top + 5}, true, false}}) {
    backend->SetPointerPosition({100 + row.mouse.x, 100 + row.mouse.y});
    PaintRecorder drawer;
    editor->Paint(drawer);
    // No readout is switched on here, so the only outline is the hint's box.
    ASSERT_EQ(drawer.outlines.size(), 1u);
    const YRect box = drawer.outlines[0].rect;
    // The box normally opens to the right of and below the pointer. Near an edge it changes sides,
    // and each axis decides for itself, as the third row shows.
    EXPECT_EQ(box.left > row.mouse.x, !row.flippedX);
    EXPECT_EQ(box.top > row.mouse.y, !row.flippedY);
    EXPECT_GE(box.left, plot.left);
    EXPECT_LE(box.right, plot.right);
    EXPECT_LE(box.bottom, plot.bottom);
    // The hint's green text gets a grey frame from its contrasting colour (black).
    EXPECT_EQ(drawer.outlines[0].color, 0xFF000000u);
  }
}

TEST_F(GraphEditorPaintTest, PlaceBoxAndSelectionRectangles) {
  YGraphEditor* editor = MakeEditor();
  // Both ends count, so this plot is 100 pixels each way.
  editor->PlotRect = {10, 10, 109, 109};
  struct Row {
    YPoint at;
    bool offset;
    YRect box;
  };
  // A 20 by 10 box at 20, 30 ends at 39, 39, and the offset flag shifts it by 20 both ways. At
  // 100, 105 it would pass 109, so it flips to end two pixels before the point, at 98, 103. At 0,
  // 0 it is pushed back to the plot's corner at 10, 10.
  for (const Row& row : {Row{{20, 30}, false, {20, 30, 39, 39}}, Row{{20, 30}, true, {40, 50, 59, 59}},
                         Row{{100, 105}, false, {79, 94, 98, 103}}, Row{{0, 0}, false, {10, 10, 29, 19}}}) {
    EXPECT_EQ(editor->PlaceBox(row.at, {20, 10}, row.offset, row.offset), row.box) << row.at.x;
  }
  PaintRecorder drawer;
  // The corners are given in reverse, as when dragging up and to the left, and must come out in
  // order.
  editor->DrawSelectionRect(drawer, {50, 60, 20, 30}, 4);
  ASSERT_EQ(drawer.outlines.size(), 1u);
  EXPECT_EQ(drawer.outlines[0].rect, (YRect{20, 30, 50, 60}));
  EXPECT_EQ(drawer.outlines[0].color, 0xFF040000u);
  // The fill is the last thing drawn, at alpha (255 + 1) * 50 / 256 = 50.
  EXPECT_EQ(drawer.fills.back().color, Scaled(0xFF, 50) << 24 | 0x102030);
}

TEST_F(GraphEditorPaintTest, AnEmptyOrOnePixelPlotDrawsNothingOrStaysFinite) {
  YGraphEditor* editor = MakeEditor();
  // Right and bottom one less than left and top make the width and height zero.
  editor->PlotRect = {0, 0, -1, -1};
  PaintRecorder drawer;
  editor->Paint(drawer);
  EXPECT_TRUE(drawer.calls.empty());
  // One pixel: nothing divides by the zero extent.
  editor->PlotRect = {50, 50, 50, 50};
  editor->SetOption(YGraphEditor::kMouseReadout, true);
  editor->SetOption(YGraphEditor::kDiagonalUp, true);
  // Together with the readout and the diagonal this switches on drawing that scales positions by
  // the plot's size, which is where a zero extent would matter.
  editor->SetOption(YGraphEditor::kRectZoomActive, true);
  // Less the window's 100, 100 this is 50, 50, the plot's only pixel, so the mouse counts as
  // inside.
  backend->SetPointerPosition({150, 150});
  editor->Paint(drawer);
  // Zooming about the mouse also needs its share of the plot; here the view must simply stay
  // whole.
  Send(*editor, YInputEvent::kWheel, {50, 50}, 0, 120);
  EXPECT_EQ(View(*editor), "0 1 0 1");
}

}  // namespace

// The value labels get a margin as wide as the widest of them in the font they are drawn in: a
// long level text keeps its minus sign, short ones keep the usual 36 pixels, and the margin
// follows a formatter or an axis that changes.
TEST_F(GraphEditorPaintTest, LabelMarginsFitTheWidestLabel) {
  // A style with a real font.
  GraphGoldenStyle fonts;
  // Without a real font the widths below would mean nothing, so the test stops here.
  ASSERT_TRUE(fonts.loaded);
  // Set before the editor is made, and replaced again at the end because this style lives only as
  // long as the test.
  desktop->SetDefaultStyle(&fonts);
  YGraphEditor* editor = MakeEditor({300, 200});
  editor->SetOption(YGraphEditor::kLabelsRight, true);
  Place(*editor, {300, 200});
  YGraphAxis levels;
  levels.SetLinearWithUnit(-200.0, 0.0, 50, YString::Literal("dB"));
  YStyle* editorStyle = editor->GetStyle();
  ASSERT_NE(editorStyle, nullptr);
  YFont* font = editorStyle->GetFont(3, editor, editor->GetDrawState());
  ASSERT_NE(font, nullptr);
  struct Row {
    const char* what;
    const char* left;
    const char* right;
    bool leftAxis;
  };
  // All rows use the same editor, so the last one shows that a widened margin shrinks back to its
  // usual width.
  for (const Row& row : {Row{"short", "1", "2", false}, Row{"long left", "-1234567 dB", "2", false},
                         Row{"long right", "1", "-7654321.5 dB", false}, Row{"an axis", "1", "2", true},
                         Row{"short again", "1", "2", false}}) {
    const YString left = YString::FromLatin1(row.left), right = YString::FromLatin1(row.right);
    // The formatters refer to this row's strings, so both have to be replaced in every row before
    // anything is painted.
    editor->Y.SetFormat([&](const YGraphEditor&, double) { return left; });
    editor->RightY.SetFormat([&](const YGraphEditor&, double) { return right; });
    editor->Y.Axis = row.leftAxis ? &levels : nullptr;
    YBitmap shot;
    editor->Invalidate();
    // The screenshot makes the editor paint, which is when the margins are fitted, so the plot
    // rectangle is read only afterwards.
    ASSERT_TRUE(system->TakeScreenshot(*window, shot));
    const YRect client = editor->GetClientRect();
    const YRect plot = editor->PlotRect;
    // The label bands: from the edge to 4 pixels off the plot, as the paint draws them.
    const std::int32_t leftBand = plot.left - 4 - client.left + 1, rightBand = client.right - (plot.right + 4) + 1;
    std::int32_t widestLeft = font->GetTextExtent(left).width;
    // With the axis set its own labels count instead of the formatter's, and over -200..0 the
    // widest is its lowest level.
    if (row.leftAxis) widestLeft = font->GetTextExtent(YString::Literal("-200 dB")).width;
    EXPECT_GT(leftBand, widestLeft) << row.what;
    EXPECT_GT(rightBand, font->GetTextExtent(right).width) << row.what;
    const bool shortLeft = widestLeft < 30, shortRight = font->GetTextExtent(right).width < 30;
    if (shortLeft) {
      // The usual margin is 5 + 36 = 41 pixels, which leaves a band of 41 - 4 + 1 = 38 for the
      // text.
      EXPECT_EQ(plot.left - client.left, 5 + 36) << row.what;
    }
    if (shortRight) {
      EXPECT_EQ(client.right - plot.right, 5 + 36) << row.what;
    }
  }
  // The windows go first, so that no editor still uses the font style when the default is put back
  // and the style ends.
  windows.clear();
  desktop->SetDefaultStyle(&style);
}
