/*
 * Drives the graph editor with synthetic mouse, wheel and key events and checks the view range,
 * the scroll bars, the cursor and the snapped values that result. Events are aimed at fractions of
 * the plot or at the label bands beside it, because the same event acts differently in each place.
 * The table tests build a new editor for each row where state would carry over, and reuse one
 * where each row sets all that matters. Fake graphs show which events the editor keeps for itself
 * and which it passes on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/controls/standard/YScrollBar.h"
#include "gui/editors/graph/GraphEditorFixtures.h"
#include "gui/windows/CursorKinds.h"

namespace {

constexpr std::uint8_t kAlt = YInputEvent::kAlt;
constexpr std::uint8_t kCtrl = YInputEvent::kControl;
constexpr std::uint8_t kShift = YInputEvent::kShift;

// One step of a script: an event at fractions of the plot (x from the left, y from the bottom).
struct Step {
  std::int32_t type;
  double fx, fy;
  std::uint8_t modifiers;
  // Signed, with 120 for one notch; steps that are not wheel events leave it at 0.
  std::int32_t wheel;
};

TEST_F(GraphEditorTest, EditorDragScriptsZoomAndScrollTheView) {
  struct Row {
    const char* what;
    // A plain function pointer, so a row's setup has to be a lambda without captures.
    void (*setup)(YGraphEditor&);
    std::vector<Step> steps;
    // Lowest and highest X, then lowest and highest Y, in the order View prints them.
    const char* view;
  };
  // The last two numbers are the start and length of the visible part, so both axes show
  // 0.25..0.75 and have room to scroll either way.
  const auto zoomed = [](YGraphEditor& e) {
    e.X.Zoomer->SetRange(0.0, 1.0, 0.25, 0.5, true);
    e.Y.Zoomer->SetRange(0.0, 1.0, 0.25, 0.5, true);
  };
  // In the scroll row the press grabs value 0.5 at the middle of 0.25..0.75. Moving to a quarter
  // of the plot gives 0.375..0.875, and moving to its left edge puts 0.5 at the start, so 0.5..1.
  // A zoom step in keeps 0.8 of the span: about the middle of 0..1 that is 0.1..0.9, and a step
  // out from there returns to 0..1.
  const Row rows[] = {
      {"Alt drag zooms into the rectangle", [](YGraphEditor&) {},
       {{YInputEvent::kLeftDown, 0.2, 0.3, kAlt, 0},
        {YInputEvent::kMouseMove, 0.6, 0.9, kAlt, 0},
        {YInputEvent::kLeftUp, 0.6, 0.9, kAlt, 0}},
       "0.2 0.6 0.3 0.9"},
      {"a rectangle of no width changes nothing", [](YGraphEditor&) {},
       {{YInputEvent::kLeftDown, 0.2, 0.3, kAlt, 0},
        {YInputEvent::kMouseMove, 0.2, 0.9, kAlt, 0},
        {YInputEvent::kLeftUp, 0.2, 0.9, kAlt, 0}},
       "0 1 0 1"},
      {"Alt Ctrl drag at the whole view cannot scroll", [](YGraphEditor&) {},
       {{YInputEvent::kLeftDown, 0.5, 0.5, kAlt | kCtrl, 0},
        {YInputEvent::kMouseMove, 0.1, 0.1, kAlt | kCtrl, 0},
        {YInputEvent::kLeftUp, 0.1, 0.1, kAlt | kCtrl, 0}},
       "0 1 0 1"},
      {"Alt Ctrl drag keeps the grabbed value under the mouse", zoomed,
       {{YInputEvent::kLeftDown, 0.5, 0.5, kAlt | kCtrl, 0},
        {YInputEvent::kMouseMove, 0.25, 0.25, kAlt | kCtrl, 0},
        {YInputEvent::kMouseMove, 0.0, 0.0, kAlt | kCtrl, 0},
        {YInputEvent::kLeftUp, 0.0, 0.0, kAlt | kCtrl, 0}},
       "0.5 1 0.5 1"},
      {"Shift Alt press is no zoom rectangle", [](YGraphEditor&) {},
       {{YInputEvent::kLeftDown, 0.2, 0.3, kAlt | kShift, 0},
        {YInputEvent::kMouseMove, 0.6, 0.9, kAlt | kShift, 0},
        {YInputEvent::kLeftUp, 0.6, 0.9, kAlt | kShift, 0}},
       "0 1 0 1"},
      {"wheel up zooms in about the mouse", [](YGraphEditor&) {},
       {{YInputEvent::kWheel, 0.5, 0.5, 0, 120}}, "0.1 0.9 0.1 0.9"},
      {"two notches zoom one step: only the sign counts", [](YGraphEditor&) {},
       {{YInputEvent::kWheel, 0.5, 0.5, 0, 240}}, "0.1 0.9 0.1 0.9"},
      {"Alt wheel is left alone", [](YGraphEditor&) {}, {{YInputEvent::kWheel, 0.5, 0.5, kAlt, 120}}, "0 1 0 1"},
      {"Alt right double click zooms in, Alt left double click out", [](YGraphEditor&) {},
       {{YInputEvent::kRightDoubleClick, 0.5, 0.5, kAlt, 0}, {YInputEvent::kLeftDoubleClick, 0.5, 0.5, kAlt, 0}},
       "0 1 0 1"},
      {"Alt right double click zooms in", [](YGraphEditor&) {},
       {{YInputEvent::kRightDoubleClick, 0.5, 0.5, kAlt, 0}}, "0.1 0.9 0.1 0.9"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    YGraphEditor* editor = MakeEditor();
    row.setup(*editor);
    for (const Step& step : row.steps)
      Send(*editor, step.type, PlotPoint(*editor, step.fx, step.fy), step.modifiers, step.wheel);
    // Both drag states must be off once a script has run, or the next mouse move would continue a
    // drag that has ended.
    EXPECT_FALSE(editor->HasOption(YGraphEditor::kRectZoomActive));
    EXPECT_FALSE(editor->HasOption(YGraphEditor::kScrollDragActive));
    const std::string view = View(*editor);
    // Pixels truncate the fractions a little: compare to three places.
    double got[4], want[4];
    std::sscanf(view.c_str(), "%lf %lf %lf %lf", &got[0], &got[1], &got[2], &got[3]);
    std::sscanf(row.view, "%lf %lf %lf %lf", &want[0], &want[1], &want[2], &want[3]);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], 4e-3) << view;
    windows.clear();
  }
}

TEST_F(GraphEditorTest, TheLabelAreasZoomTheirOwnAxisEvenWhenItsOptionIsOffOrLocked) {
  YGraphEditor* editor = MakeEditor();
  editor->SetOption(YGraphEditor::kZoomY, false);
  // The option and the lock are both set, so the label area has to get past the two of them
  // together.
  editor->Y.Zoomer->SetLocked(true);
  // A reference, so the points below follow the plot if the editor lays itself out again.
  const YRect& p = editor->PlotRect;
  Send(*editor, YInputEvent::kWheel, {p.left - 10, (p.top + p.bottom) / 2}, 0, 120);
  EXPECT_NEAR(editor->Y.ViewSpan(), 0.8, 1e-9);
  EXPECT_EQ(editor->X.ViewSpan(), 1.0);
  Send(*editor, YInputEvent::kWheel, {(p.left + p.right) / 2, p.bottom + 5}, 0, 120);
  EXPECT_NEAR(editor->X.ViewSpan(), 0.8, 1e-9);
  // Inside the plot the option and the lock hold.
  Send(*editor, YInputEvent::kWheel, PlotPoint(*editor, 0.5, 0.5), 0, 120);
  EXPECT_NEAR(editor->Y.ViewSpan(), 0.8, 1e-9);
  EXPECT_NEAR(editor->X.ViewSpan(), 0.64, 1e-9);
}

TEST_F(GraphEditorTest, ShiftAndCtrlWheelScrollByNotchesAndArrowsBySixteenthsOfThePage) {
  struct Row {
    std::uint8_t modifiers;
    std::int32_t wheel;
    std::int32_t lineSteps;  // of the bar, back for a positive count
    bool horizontal;
  };
  // Notches are the wheel amount over 120, so 240 scrolls two line steps and -360 three the other
  // way. An amount of 60, less than a notch, still scrolls one.
  for (const Row& row : {Row{kShift, 240, 2, true}, Row{kShift, 60, 1, true}, Row{kShift, -360, -3, true},
                         Row{kCtrl, 120, 1, false}}) {
    YGraphEditor* editor = MakeEditor();
    // A view of length 0.1 starting at 0.5 leaves room on both sides, so the ends of the range do
    // not cut the scroll short.
    editor->X.Zoomer->SetRange(0.0, 1.0, 0.5, 0.1, true);
    editor->Y.Zoomer->SetRange(0.0, 1.0, 0.5, 0.1, true);
    YScrollBar* bar = (row.horizontal ? editor->X.Zoomer : editor->Y.Zoomer)->GetBar();
    const std::int32_t before = bar->GetScrollPosition();
    EXPECT_EQ(Send(*editor, YInputEvent::kWheel, PlotPoint(*editor, 0.5, 0.5), row.modifiers, row.wheel), 1);
    EXPECT_EQ(bar->GetScrollPosition(), before - row.lineSteps * bar->GetLineStep()) << row.wheel;
    windows.clear();
  }
  YGraphEditor* editor = MakeEditor();
  editor->X.Zoomer->SetRange(0.0, 1.0, 0.5, 0.1, true);
  YScrollBar* bar = editor->X.Zoomer->GetBar();
  const std::int32_t before = bar->GetScrollPosition();
  // Key 39 moves the bar forward by a sixteenth of its page, which takes the view start from 0.5
  // to 0.5 + 0.1 / 16 = 0.50625.
  EXPECT_EQ(Send(*editor, YInputEvent::kKeyDown, {}, 0, 0, 39), 1);
  EXPECT_EQ(bar->GetScrollPosition(), before + bar->GetPageSize() / 16);
  EXPECT_NEAR(editor->X.ViewMin.Get(), 0.5 + 0.1 / 16, 1e-6);
  // The release is taken as well, though it scrolls no further.
  EXPECT_EQ(Send(*editor, YInputEvent::kKeyUp, {}, 0, 0, 39), 1);
  // Without its zoom bar an arrow goes to the base handler.
  editor->SetOption(YGraphEditor::kZoomX, false);
  // The editor is placed again after the option changes, before the key is sent.
  Place(*editor, {400, 300});
  Send(*editor, YInputEvent::kKeyDown, {}, 0, 0, 37);
  // The start is still the one left by key 39, so key 37 did not scroll back.
  EXPECT_NEAR(editor->X.ViewMin.Get(), 0.5 + 0.1 / 16, 1e-6);
}

TEST_F(GraphEditorTest, TheEditorsAltDragsComeBeforeTheGraphsAndTheRestGoesToThem) {
  YGraphEditor* editor = MakeEditor();
  FakeGraph taking("taking"), hidden("hidden"), second("second");
  taking.consumes = true;
  hidden.Flags = 0x01;
  // Graphs are offered events in the order they are added, so the consuming one goes first and the
  // last shows whether anything gets past it.
  for (FakeGraph* graph : {&taking, &hidden, &second}) editor->AddGraph(*graph, false);
  const YPoint inside = PlotPoint(*editor, 0.5, 0.5);
  // A result of 1 with no event logged means that the editor took the press for its own zoom
  // rectangle.
  EXPECT_EQ(Send(*editor, YInputEvent::kLeftDown, inside, kAlt), 1);
  EXPECT_TRUE(taking.events.empty());
  Send(*editor, YInputEvent::kLeftUp, inside, kAlt);
  EXPECT_TRUE(taking.events.empty());
  EXPECT_EQ(Send(*editor, YInputEvent::kLeftDown, inside, 0), 1);
  EXPECT_EQ(taking.events, (std::vector<std::int32_t>{YInputEvent::kLeftDown}));
  EXPECT_TRUE(hidden.events.empty());
  EXPECT_TRUE(second.events.empty());
  // Without zoom options the Alt press reaches the graphs too.
  editor->SetOption(YGraphEditor::kZoomX, false);
  editor->SetOption(YGraphEditor::kZoomY, false);
  // Its second logged event is this press, which the editor claimed earlier while the zoom options
  // were on.
  Send(*editor, YInputEvent::kLeftDown, inside, kAlt);
  EXPECT_EQ(taking.events.size(), 2u);
  EXPECT_FALSE(editor->HasOption(YGraphEditor::kRectZoomActive));
}

TEST_F(GraphEditorTest, CursorOrderDragsThenGraphsThenModifiersThenLabelAreas) {
  YGraphEditor* editor = MakeEditor();
  FakeGraph graph;
  editor->AddGraph(graph, false);
  const YRect& p = editor->PlotRect;
  const YPoint inside = PlotPoint(*editor, 0.5, 0.5);
  const YPoint left{p.left - 10, (p.top + p.bottom) / 2};
  const YPoint below{(p.left + p.right) / 2, p.bottom + 5};
  struct Row {
    const char* what;
    std::uint8_t state;  // editor state bits of the first byte
    // What the graph answers; -1 means it has no cursor of its own, so the choice falls through to
    // the keys and the label areas.
    std::int32_t graphCursor;
    std::uint8_t keys;
    YPoint point;
    std::int32_t cursor;
  };
  // The first two rows let the graph offer cursor 4 and still expect the drag's cursor; the third
  // holds Alt and expects the graph's. Together they fix the order of precedence.
  const Row rows[] = {
      {"scroll drag", 0x02, 4, 0, inside, kCursorMove},
      {"zoom rectangle", 0x01, 4, 0, inside, kCursorCross},
      {"graph", 0, 4, kAlt, inside, 4},
      {"Alt", 0, -1, kAlt, inside, kCursorCross},
      {"Alt Ctrl", 0, -1, kAlt | kCtrl, inside, kCursorMove},
      {"Alt Shift is no zoom gesture", 0, -1, kAlt | kShift, left, kCursorUpDown},
      {"left labels", 0, -1, 0, left, kCursorUpDown},
      {"labels below", 0, -1, 0, below, kCursorLeftRight},
  };
  for (const Row& row : rows) {
    // The two drag bits are cleared before the row's state goes in, because the editor is shared
    // and the other bits of the byte must survive.
    editor->Flags[0] = std::uint8_t((editor->Flags[0] & ~0x03) | row.state);
    graph.cursor = row.graphCursor;
    // GetCursorShape is given only a point, so the held keys have to come from the backend.
    backend->SetModifiers(row.keys);
    EXPECT_EQ(editor->GetCursorShape(row.point), row.cursor) << row.what;
  }
  backend->SetModifiers(0);
}

TEST_F(GraphEditorTest, SnappingGoesToTheNearestGridValueOfTheLastPaint) {
  YGraphEditor* editor = MakeEditor();
  // With no snap values yet, a value comes back exactly as it went in.
  EXPECT_EQ(editor->X.Snap(0.49), 0.49);
  // Given out of order, to show that the caller need not sort them.
  editor->X.SnapValues = {0.75, 0.25, 0.5};
  struct Row {
    double value, snapped;
  };
  // The ends 0 and 1 count as grid values: 0.1 is 0.1 from 0 but 0.15 from 0.25, so it goes to 0.
  // The tie at 0.375 goes to the higher value, and values outside the range land on the nearer
  // end.
  for (const Row& row : {Row{0.49, 0.5}, Row{0.375, 0.5}, Row{0.1, 0.0}, Row{0.2, 0.25}, Row{-3.0, 0.0},
                         Row{0.9, 1.0}, Row{7.0, 1.0}, Row{0.75, 0.75}}) {
    EXPECT_EQ(editor->X.Snap(row.value), row.snapped) << row.value;
  }
  // 0 and 1 join the values once.
  EXPECT_EQ(editor->X.SnapValues.size(), 5u);
  // Y has its own list: 0.2 is nearer to 0.3 than to 0, while 0.1 is nearer to 0.
  editor->Y.SnapValues = {0.3};
  EXPECT_EQ(editor->Y.Snap(0.2), 0.3);
  EXPECT_EQ(editor->Y.Snap(0.1), 0.0);
}

}  // namespace
