/*
 * Exercises the envelope view of a graph editor: mapping, hit tests, mouse, wheel and key input,
 * state and painting. The fixture builds an editor, hangs a view with its own envelope into it and
 * maps it; input then goes straight to the view's OnEvent, and the tests read the envelope, the
 * drag slots and a log of change events. Pixel positions depend on the current mapping, so
 * UpdateMapping has to follow any change of range, style or plot. Tests that loop over rows drop
 * the view before the windows, so that the graph leaves its editor first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "foundation/threads/YReadWriteLock.h"
#include "gui/editors/graph/GraphEditorFixtures.h"
#include "gui/editors/graph/YGraphView.h"
#include "storage/store/YStoreContext.h"
#include "storage/tree/YSubItemIterator.h"

namespace graph_view_test {
namespace {

using GraphView = YGraphEditor::GraphView;
constexpr std::uint8_t kCtrl = YInputEvent::kControl;
constexpr std::uint8_t kShift = YInputEvent::kShift;
constexpr std::uint8_t kLeft = YInputEvent::kLeftButton;

// Every change event the envelope fires, as its point index.
struct ChangeLog : YTrackedObject {
  std::vector<std::int32_t> indices;
  // Who made the last change, kept for comparing addresses and never followed.
  const void* lastChanger = nullptr;
  void OnChange(YEnvelopeChange& change) {
    // An index of -1 marks a change that is not reported for one point, such as a delete or a
    // whole drag.
    indices.push_back(change.pointIndex);
    lastChanger = change.changer;
  }
};

// The view is declared last and so destroyed first, which keeps the lock and the log alive for as
// long as the envelope refers to them. TearDown enforces the same order towards the editor.
class GraphViewTest : public GraphEditorTest {
 protected:
  // An editor with a view over its own envelope; the editor draws no zoom bars so the plot is
  // plain.
  GraphView& MakeView(YSize size = {400, 300}) {
    editor = MakeEditor(size);
    view = std::make_unique<GraphView>();
    // The lock is set before the view is mapped, because mapping is what lends it to the editor.
    view->GetEnvelope()->Lock = &envelopeLock;
    view->GetEnvelope()->OnChange.AddHandler(&changes, &ChangeLog::OnChange);
    editor->AddGraph(*view, true);
    // Pixel conversions need a mapping, so the view is handed out already mapped.
    view->UpdateMapping(*editor);
    return *view;
  }
  YEnvelope& Envelope() { return *view->GetEnvelope(); }
  // Update runs once after the last point. Tests that compare the change log clear it after this
  // call, so that the setup does not count.
  void AddPoints(std::initializer_list<std::pair<double, double>> points) {
    for (const auto& [x, y] : points) Envelope().AddPoint(x, y);
    Envelope().Update();
  }
  // The truncated control pixel of a point.
  YPoint PixelOf(double x, double y) const {
    // The casts cut towards zero, so a pixel made here can lie almost one pixel off the exact
    // place. Tests that need exact values convert the pixel back.
    return {static_cast<std::int32_t>(view->XToPixel(x)), static_cast<std::int32_t>(view->YToPixel(y))};
  }
  YPoint PixelOfPoint(std::int32_t index) {
    const YControlPoint& p = Envelope().GetPoint(index);
    return PixelOf(p.X, p.Y);
  }
  // Hands one event to the view without going through the window. The result is 1 if the view used
  // the event and 0 if it left it to others.
  std::int32_t Event(std::int32_t type, YPoint at, std::uint8_t modifiers = 0, std::int32_t wheel = 0,
                     std::int32_t pointer = 0, std::int32_t key = 0) {
    YInputEvent event = MakeInput(type, at.x, at.y, modifiers, key);
    event.wheelDelta = wheel;
    event.touchSlot = pointer;
    event.target = editor;
    return view->OnEvent(*editor, event) ? 1 : 0;
  }
  void TearDown() override {
    // The view unhooks itself from the editor while that still exists; the base class takes the
    // windows down afterwards.
    view.reset();
    GraphEditorTest::TearDown();
  }

  YReadWriteLock envelopeLock;
  ChangeLog changes;
  YGraphEditor* editor = nullptr;
  std::unique_ptr<GraphView> view;
};

TEST_F(GraphViewTest, DefaultsPinTheOwnedEnvelopeAndTheElementFlags) {
  GraphView& v = MakeView();
  EXPECT_EQ(v.ViewFlags, 0x1F);
  EXPECT_TRUE(v.HasViewFlag(GraphView::OwnsEnvelope));
  EXPECT_EQ(v.Flags, 0x73);
  EXPECT_EQ(v.MinPoints, 0);
  // The largest 32-bit value, in effect no upper limit.
  EXPECT_EQ(v.MaxPoints, 2147483647);
  for (const GraphView::DragState& state : v.DragStates) {
    EXPECT_EQ(state.index, -1);
    EXPECT_EQ(state.kind, GraphView::MovePoint);
  }
  // Attaching another envelope deletes the owned one (the leak checker sees it) and owns nothing.
  YEnvelope other;
  // The envelope belongs to the test, so the view must not delete it when it moves on.
  v.AttachEnvelope(&other);
  EXPECT_FALSE(v.HasViewFlag(GraphView::OwnsEnvelope));
  EXPECT_EQ(v.GetEnvelope(), &other);
  // The lock is that of the attached envelope, and this one was never given any.
  EXPECT_EQ(v.GetEnvelopeLock(), nullptr);
  // Going back to an owned envelope also drops the address of the local one before it goes out of
  // scope.
  YEnvelope& own = v.CreateOwnEnvelope();
  EXPECT_TRUE(v.HasViewFlag(GraphView::OwnsEnvelope));
  EXPECT_EQ(v.GetEnvelope(), &own);
}

TEST_F(GraphViewTest, MappingRoundTripsAndLendsTheLockAndAxes) {
  GraphView& v = MakeView();
  Envelope().MinX = -2.0, Envelope().MaxX = 2.0, Envelope().MinY = 10.0, Envelope().MaxY = 20.0;
  // The range was written straight into the envelope, so the view learns of it by mapping again.
  v.UpdateMapping(*editor);
  const YRect& plot = editor->PlotRect;
  EXPECT_DOUBLE_EQ(v.XToPixel(-2.0), plot.left);
  EXPECT_DOUBLE_EQ(v.XToPixel(2.0), plot.right);
  // Pixels count downwards, so the lowest value belongs to the bottom edge.
  EXPECT_DOUBLE_EQ(v.YToPixel(10.0), plot.bottom);
  EXPECT_DOUBLE_EQ(v.YToPixel(20.0), plot.top);
  EXPECT_NEAR(v.PixelToX(*editor, v.XToPixel(0.75), false), 0.75, 1e-12);
  EXPECT_NEAR(v.PixelToY(*editor, v.YToPixel(13.25), false), 13.25, 1e-12);
  EXPECT_NE(editor->DataLock, nullptr);

  struct Row {
    std::int32_t units;
    bool override;
  };
  // Unit counts from 3 to 100 replace the editor's axis; the rows take both limits and their
  // neighbours 2 and 101.
  for (const Row row : {Row{2, false}, Row{3, true}, Row{100, true}, Row{101, false}}) {
    SCOPED_TRACE(row.units);
    Envelope().OverrideUnitsX = row.units;
    v.UpdateMapping(*editor);
    EXPECT_EQ(editor->X.AxisOverride != nullptr, row.override);
    if (row.override) {
      EXPECT_EQ(editor->X.AxisOverride->GetCount(), row.units);
    }
  }
  // Zoomed in, the visible range follows the editor's view.
  editor->X.ViewMin.Set(0.25), editor->X.ViewMax.Set(0.5);
  v.UpdateMapping(*editor);
  const GraphView::VisibleRange range = v.GetVisibleRange(*editor);
  // The view is a fraction of the envelope's range of 4: -2 + 0.25 * 4 = -1 and -2 + 0.5 * 4 = 0.
  // The left edge of the plot then shows -1.
  EXPECT_DOUBLE_EQ(range.xMin, -1.0);
  EXPECT_DOUBLE_EQ(range.xMax, 0.0);
  EXPECT_DOUBLE_EQ(v.XToPixel(-1.0), plot.left);
}

TEST_F(GraphViewTest, HitTestsReachTheirScaledRadiusAndOnePixelMoreMisses) {
  struct Row {
    double scale;
    bool touch;
    std::int32_t pointRadius, circleRadius;
  };
  // Touch doubles a radius and the style scale multiplies it: a point's 6 becomes 6 * 1.5 = 9 for
  // the mouse and 18 for touch, a circle's 4 becomes 6 and 12.
  const Row rows[] = {{1.0, false, 6, 4}, {1.0, true, 12, 8}, {1.5, false, 9, 6}, {1.5, true, 18, 12}};
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "scale " << row.scale << (row.touch ? " touch" : " mouse"));
    TestStyle scaled(row.scale);
    GraphView& v = MakeView();
    window->SetStyle(&scaled);
    v.UpdateMapping(*editor);
    AddPoints({{0.2, 0.2}, {0.8, 0.8}});
    const YPoint p = PixelOfPoint(0);
    const std::int32_t r = row.pointRadius;
    // The corner is a hit too, so the area is a square of the radius around the point and not a
    // disc.
    EXPECT_EQ(v.HitPoint(*editor, row.touch, p.x + r, p.y - r), 0);
    EXPECT_EQ(v.HitPoint(*editor, row.touch, p.x - r, p.y + r), 0);
    // One pixel beyond the radius along a single axis is enough to miss.
    EXPECT_EQ(v.HitPoint(*editor, row.touch, p.x + r + 1, p.y), -1);
    EXPECT_EQ(v.HitPoint(*editor, row.touch, p.x, p.y - r - 1), -1);
    // The circle of a linear segment sits at its middle.
    const YPoint c = PixelOf(0.5, 0.5);
    const std::int32_t rc = row.circleRadius;
    EXPECT_EQ(v.HitCurvature(*editor, row.touch, c.x + rc, c.y + rc), 0);
    EXPECT_EQ(v.HitCurvature(*editor, row.touch, c.x + rc + 1, c.y), -1);
    // The line under the pointer, within its radius of the row.
    const YPoint s = PixelOf(0.35, 0.35);
    const std::int32_t rs = (row.touch ? 2 : 1) * editor->ScaleX(2);
    // At scale 1.0 the mouse radius is 2, so 1 pixel off hits and 4 pixels off misses. The gap
    // between leaves room for the truncated pixel.
    EXPECT_EQ(v.HitSegment(*editor, row.touch, s.x, s.y + rs - 1), 0);
    EXPECT_EQ(v.HitSegment(*editor, row.touch, s.x, s.y + rs + 2), -1);
    bool left = false;
    // The smoothing handle lies 8 scaled pixels beside its point, outside the point's own radius
    // of 6.
    const std::int32_t rx = (row.touch ? 2 : 1) * editor->ScaleX(8);
    EXPECT_EQ(v.HitSmoothing(*editor, row.touch, p.x - rx, p.y, left), 0);
    EXPECT_TRUE(left);
    EXPECT_EQ(v.HitSmoothing(*editor, row.touch, p.x - rx - 2, p.y, left), -1);
    // The style dies with this turn, so the window gives it up first.
    window->SetStyle(nullptr);
    view.reset();
    windows.clear();
  }
}

TEST_F(GraphViewTest, InsertPointTakesDefaultsNeighbourShapeAndLimits) {
  struct Row {
    const char* what;
    std::vector<std::pair<double, double>> points;
    std::int32_t maxPoints;
    double x;
    std::int32_t count, index, type;
  };
  const Row rows[] = {
      {"into an empty envelope", {}, 2147483647, 0.5, 1, 0, 1},
      {"after a point of equal x", {{0.0, 0.0}, {0.5, 0.9}, {1.0, 0.0}}, 2147483647, 0.5, 4, 2, 4},
      {"at maxPoints nothing", {{0.0, 0.0}, {1.0, 0.0}}, 2, 0.5, 2, -1, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    GraphView& v = MakeView();
    // The pixel's own x stands for row.x, so that equal x is exactly equal.
    const std::int32_t px = static_cast<std::int32_t>(std::lround(v.XToPixel(row.x)));
    // A pixel rarely converts back to exactly 0.5. Giving the existing point the value of the
    // clicked pixel makes the two positions truly equal, and the new point then has to land behind
    // it, at index 2.
    for (const auto& [x, y] : row.points) Envelope().AddPoint(x == row.x ? v.PixelToX(*editor, px, false) : x, y);
    // The unusual type 4 shows that a new point copies the type of the point before it. In an
    // empty envelope there is none, and the type is 1.
    if (Envelope().GetCount() > 1) Envelope().GetPoint(1).Type = 4;
    Envelope().Update();
    v.MaxPoints = row.maxPoints;
    v.InsertPoint(*editor, 0, px, static_cast<std::int32_t>(v.YToPixel(0.25)), 0, false);
    ASSERT_EQ(Envelope().GetCount(), row.count);
    // An inserted point is held at once by the drag slot that made it. A refused insert leaves the
    // slot at -1.
    EXPECT_EQ(v.DragStates[0].index, row.index);
    // No point was made, so there is nothing more to look at.
    if (row.index < 0) continue;
    const YControlPoint& made = Envelope().GetPoint(row.index);
    EXPECT_EQ(made.Type, row.type);
    EXPECT_EQ(made.Flags, YControlPoint::DefaultFlags);
    EXPECT_EQ(made.SmoothX1, 0.0);
    EXPECT_EQ(v.DragStates[0].kind, GraphView::MovePoint);
    view.reset();
    windows.clear();
  }
}

TEST_F(GraphViewTest, StraightPencilStrokeKeepsOnlyItsEndPoints) {
  GraphView& v = MakeView();
  // Whole pixels on one straight line: 7 right and 2 up per move.
  const YPoint from = PixelOf(0.1, 0.3);
  ASSERT_EQ(Event(YInputEvent::kLeftDown, from, kCtrl), 1);
  YPoint last = from;
  for (std::int32_t step = 1; step <= 40; ++step) {
    const YPoint at{from.x + 7 * step, from.y - 2 * step};
    // The moves carry the button as well as the control key, as a held stroke does.
    Event(YInputEvent::kMouseMove, at, kCtrl | kLeft);
    last = at;
  }
  Event(YInputEvent::kLeftUp, last, kCtrl);
  // All 41 pixel positions lie on one line, so the 39 between the ends add nothing to the shape
  // and are dropped.
  ASSERT_EQ(Envelope().GetCount(), 2);
  EXPECT_NEAR(Envelope().GetPoint(0).X, v.PixelToX(*editor, from.x, false), 1e-9);
  EXPECT_NEAR(Envelope().GetPoint(1).X, v.PixelToX(*editor, last.x, false), 1e-9);
  // A bend of more than half a pixel stays.
  Event(YInputEvent::kLeftDown, PixelOf(0.95, 0.1), kCtrl);
  // The press alone already sets a point, before any move or release.
  EXPECT_EQ(Envelope().GetCount(), 3);
}

TEST_F(GraphViewTest, FineShiftDragMovesOneHundredthAndStopsAtTheRange) {
  struct Row {
    double startX;
    double endX;
  };
  // A fine drag of 100 pixels moves the point by 0.01: 0.5 becomes 0.51. From 0.995 it would reach
  // 1.005 and is held at 1.0.
  for (const Row row : {Row{0.5, 0.51}, Row{0.995, 1.0}}) {
    SCOPED_TRACE(row.startX);
    GraphView& v = MakeView();
    AddPoints({{row.startX, 0.5}});
    YPoint at = PixelOfPoint(0);
    ASSERT_EQ(Event(YInputEvent::kLeftDown, at), 1);
    EXPECT_EQ(v.DragStates[0].kind, GraphView::MovePoint);
    // One move of 100 px; the pointer is warped back to where it was.
    Event(YInputEvent::kMouseMove, {at.x + 100, at.y}, kShift | kLeft);
    EXPECT_TRUE(v.DragStates[0].endless);
    // The remembered position is the one the pointer was put back to. If it were the moved one,
    // the next move would be measured from the wrong place.
    EXPECT_EQ(v.DragStates[0].lastX, at.x);
    Event(YInputEvent::kLeftUp, at, kShift);
    EXPECT_NEAR(Envelope().GetPoint(0).X, row.endX, 1e-12);
    EXPECT_DOUBLE_EQ(Envelope().GetPoint(0).Y, 0.5);
    view.reset();
    windows.clear();
  }
}

TEST_F(GraphViewTest, WheelStepsSmoothingByNotches) {
  struct Row {
    std::int32_t delta;
    double smoothness;
  };
  // A step is 0.05 for each whole notch of 120, and a smaller turn counts as one notch. So 60
  // gives 0.05, 240 gives 0.10, and 200 is cut to one notch. Turning back from 0 stays at 0.
  for (const Row row : {Row{60, 0.05}, Row{240, 0.10}, Row{200, 0.05}, Row{-60, 0.0}, Row{0, 0.0}}) {
    SCOPED_TRACE(row.delta);
    GraphView& v = MakeView();
    AddPoints({{0.2, 0.2}, {0.5, 0.5}, {0.8, 0.2}});
    changes.indices.clear();
    const std::int32_t used = Event(YInputEvent::kWheel, PixelOfPoint(1), 0, row.delta);
    // The step of -60 changes no value and still counts as used and reported; a delta of 0 is
    // neither.
    EXPECT_EQ(used, row.delta != 0 ? 1 : 0);
    EXPECT_NEAR(Envelope().GetPoint(1).SmoothX1, row.smoothness, 1e-12);
    EXPECT_NEAR(Envelope().GetPoint(1).SmoothX2, row.smoothness, 1e-12);
    EXPECT_EQ(changes.indices, row.delta != 0 ? std::vector<std::int32_t>{1} : std::vector<std::int32_t>{});
    (void)v;
    view.reset();
    windows.clear();
  }
}

TEST_F(GraphViewTest, ReportWhileDraggingDecidesHowOftenADragReports) {
  struct Row {
    bool whileDragging;
    std::vector<std::int32_t> reports;
  };
  // With the flag set the three moves report point 1 each and the release adds nothing. Without it
  // the release sends a single report with index -1.
  for (const Row& row : {Row{false, {-1}}, Row{true, {1, 1, 1}}}) {
    SCOPED_TRACE(row.whileDragging);
    GraphView& v = MakeView();
    // The complement is computed as an int, so it is cut back to the width of the flags.
    if (!row.whileDragging) v.ViewFlags &= std::uint8_t(~GraphView::ReportWhileDragging);
    AddPoints({{0.2, 0.2}, {0.5, 0.5}, {0.8, 0.2}});
    changes.indices.clear();
    YPoint at = PixelOfPoint(1);
    Event(YInputEvent::kLeftDown, at);
    for (std::int32_t step = 1; step <= 3; ++step) Event(YInputEvent::kMouseMove, {at.x + 3 * step, at.y - step}, kLeft);
    // The release is at the place of the last move, so it brings no further movement of its own.
    Event(YInputEvent::kLeftUp, {at.x + 9, at.y - 3});
    EXPECT_EQ(changes.indices, row.reports);
    EXPECT_EQ(changes.lastChanger, view.get());
    view.reset();
    windows.clear();
  }
}

TEST_F(GraphViewTest, SelectAllAndDeleteActOnKeyRelease) {
  GraphView& v = MakeView();
  AddPoints({{0.1, 0.2}, {0.4, 0.6}, {0.9, 0.3}});
  // Being fixed in both directions or locked keeps a point from being deleted. Of the three
  // selected points just one goes, and two are left.
  Envelope().GetPoint(0).Flags |= YControlPoint::FixedX | YControlPoint::FixedY;
  Envelope().GetPoint(2).Flags |= YControlPoint::Locked;
  // The press is passed on unused. The selection is made when the key comes up.
  EXPECT_EQ(Event(YInputEvent::kKeyDown, {0, 0}, kCtrl, 0, 0, 'A'), 0);
  EXPECT_EQ(Envelope().CountFlaggedPoints(), 0);
  EXPECT_EQ(Event(YInputEvent::kKeyUp, {0, 0}, kCtrl, 0, 0, 'A'), 1);
  changes.indices.clear();
  EXPECT_EQ(Event(YInputEvent::kKeyUp, {0, 0}, 0, 0, 0, 46), 1);
  EXPECT_EQ(Envelope().GetCount(), 2);
  // One report covers the whole delete, however many points are selected.
  EXPECT_EQ(changes.indices, std::vector<std::int32_t>{-1});
  (void)v;
}

TEST_F(GraphViewTest, RubberBandSelectsWhatItEnclosesAtRelease) {
  GraphView& v = MakeView();
  AddPoints({{0.1, 0.1}, {0.5, 0.5}, {0.9, 0.9}});
  // The band starts off the curve, whose height at 0.3 is 0.3, so the press catches no segment. It
  // encloses the points at 0.5 and 0.9 but not the one at 0.1.
  const YPoint a = PixelOf(0.3, 0.45), b = PixelOf(0.95, 0.95);
  Event(YInputEvent::kLeftDown, a);
  EXPECT_EQ(v.DragStates[0].kind, GraphView::RubberBand);
  Event(YInputEvent::kMouseMove, b, kLeft);
  // While the band is open the points' flags stay untouched; they are written at the release.
  EXPECT_EQ(Envelope().CountFlaggedPoints(), 0);
  Event(YInputEvent::kLeftUp, b);
  EXPECT_EQ(Envelope().GetPoint(0).Flags & YControlPoint::Selected, 0);
  EXPECT_NE(Envelope().GetPoint(1).Flags & YControlPoint::Selected, 0);
  EXPECT_NE(Envelope().GetPoint(2).Flags & YControlPoint::Selected, 0);
}

TEST_F(GraphViewTest, DoubleClickRemovesAPointOrInsertsOneOnTheCurve) {
  GraphView& v = MakeView();
  AddPoints({{0.0, 0.0}, {1.0, 1.0}});
  const YPoint onLine = PixelOf(0.3, 0.3);
  EXPECT_EQ(Event(YInputEvent::kLeftDoubleClick, onLine), 1);
  ASSERT_EQ(Envelope().GetCount(), 3);
  // The new point takes its height from the curve and not from the pointer. On this diagonal that
  // makes both coordinates equal, closer than a truncated pixel could.
  EXPECT_NEAR(Envelope().GetPoint(1).Y, Envelope().GetPoint(1).X, 1e-9);
  // At minPoints the point stays; the double click lands on its smoothing controller instead.
  v.MinPoints = 3;
  Envelope().GetPoint(1).SmoothX1 = Envelope().GetPoint(1).SmoothX2 = 0.5;
  EXPECT_EQ(Event(YInputEvent::kLeftDoubleClick, PixelOfPoint(1)), 1);
  EXPECT_EQ(Envelope().GetCount(), 3);
  // The double click resets the smoothing from 0.5 to 0 instead of removing the point.
  EXPECT_EQ(Envelope().GetPoint(1).SmoothX1, 0.0);
  v.MinPoints = 0;
  Event(YInputEvent::kLeftDoubleClick, PixelOfPoint(1));
  EXPECT_EQ(Envelope().GetCount(), 2);
}

TEST_F(GraphViewTest, LockedPointsKeepTheirPlaceUnderDrags) {
  GraphView& v = MakeView();
  AddPoints({{0.2, 0.2}, {0.5, 0.5}, {0.8, 0.2}});
  Envelope().GetPoint(1).Flags |= YControlPoint::Locked;
  const YPoint at = PixelOfPoint(1);
  Event(YInputEvent::kLeftDown, at);
  // An unlocked point would follow this move, so the unchanged place below is the work of the
  // lock.
  Event(YInputEvent::kMouseMove, {at.x + 20, at.y + 20}, kLeft);
  Event(YInputEvent::kLeftUp, {at.x + 20, at.y + 20});
  EXPECT_DOUBLE_EQ(Envelope().GetPoint(1).X, 0.5);
  EXPECT_DOUBLE_EQ(Envelope().GetPoint(1).Y, 0.5);
  (void)v;
}

TEST_F(GraphViewTest, ACurvatureOrSmoothingDragShapesTheOtherSelectedPointsThatAreNotLocked) {
  struct Row {
    const char* drag;
    GraphView::DragKind kind;
    std::int32_t dragged;
    double YControlPoint::*shape;
  };
  for (const Row& row : {Row{"curvature", GraphView::CurvatureDrag, 0, &YControlPoint::Curvature},
                         Row{"smoothing", GraphView::SmoothLeft, 1, &YControlPoint::SmoothX1}}) {
    SCOPED_TRACE(row.drag);
    GraphView& v = MakeView();
    AddPoints({{0.1, 0.1}, {0.4, 0.4}, {0.6, 0.1}, {0.9, 0.4}});
    // Points 0 and 1 may take the shape, 2 is selected but locked, and 3 is not selected. That
    // puts one point of each kind beside the dragged one.
    for (const std::int32_t i : {0, 1, 2}) Envelope().GetPoint(i).Flags |= YControlPoint::Selected;
    Envelope().GetPoint(2).Flags |= YControlPoint::Locked;
    // The circle of the linear first segment sits at its middle; a smoothing handle left of its point.
    const YPoint p = PixelOfPoint(1);
    const YPoint at =
        row.kind == GraphView::CurvatureDrag ? PixelOf(0.25, 0.25) : YPoint{p.x - editor->ScaleX(8), p.y};
    ASSERT_EQ(Event(YInputEvent::kLeftDown, at), 1);
    ASSERT_EQ(v.DragStates[0].kind, row.kind);
    Event(YInputEvent::kMouseMove, {at.x - 20, at.y - 20}, kLeft);
    Event(YInputEvent::kLeftUp, {at.x - 20, at.y - 20});
    const double shaped = Envelope().GetPoint(row.dragged).*row.shape;
    EXPECT_NE(shaped, 0.0);
    // The dragged point is 0 or 1, so 1 minus its index names the other free one. Its value has to
    // match exactly, not nearly.
    EXPECT_EQ(Envelope().GetPoint(1 - row.dragged).*row.shape, shaped);
    EXPECT_EQ(Envelope().GetPoint(2).*row.shape, 0.0) << "locked";
    EXPECT_EQ(Envelope().GetPoint(3).*row.shape, 0.0) << "not selected";
    view.reset();
    windows.clear();
  }
}

TEST_F(GraphViewTest, BadInputsChangeNothing) {
  struct Row {
    const char* what;
    YSize size;
    double minY, maxY;
  };
  for (const Row& row : {Row{"one-pixel plot", {40, 30}, 0.0, 1.0}, Row{"min = max", {400, 300}, 0.5, 0.5}}) {
    SCOPED_TRACE(row.what);
    GraphView& v = MakeView(row.size);
    // The plot is shrunk by hand after the layout. Edges count as inside, so equal edges leave one
    // pixel, and the distance between left and right is 0.
    editor->PlotRect = row.size.width < 100 ? YRect{10, 10, 10, 10} : editor->PlotRect;
    AddPoints({{0.2, 0.5}, {0.8, 0.5}});
    Envelope().MinY = row.minY, Envelope().MaxY = row.maxY;
    v.UpdateMapping(*editor);
    // Both rows leave a span of 0 to divide by, a plot without extent or a range without height,
    // so the view refuses to map. The hit tests and presses below then have to give up early.
    EXPECT_FALSE(v.IsMapped());
    EXPECT_EQ(v.HitPoint(*editor, false, 10, 10), -1);
    EXPECT_EQ(Event(YInputEvent::kLeftDoubleClick, {10, 10}), 0);
    EXPECT_EQ(Event(YInputEvent::kLeftDown, {10, 10}, kCtrl), 0);
    EXPECT_EQ(Envelope().GetCount(), 2);
    RecordingDrawer drawer;
    // Painting unmapped only has to return; nothing is asked of the drawing calls.
    v.Paint(*editor, drawer);
    view.reset();
    windows.clear();
  }
  GraphView& v = MakeView();
  AddPoints({{0.2, 0.2}, {0.5, 0.5}});
  const std::int32_t stamp = Envelope().ChangeStamp;
  // The same double click from slot 0 would remove the point. The slot 16 is turned away before
  // anything is touched, as the count and the stamp show.
  EXPECT_EQ(Event(YInputEvent::kLeftDoubleClick, PixelOfPoint(0), 0, 0, 16), 0);
  EXPECT_EQ(Event(YInputEvent::kWheel, PixelOfPoint(0), 0, 0, -1), 0);
  EXPECT_EQ(Envelope().GetCount(), 2);
  EXPECT_EQ(Envelope().ChangeStamp, stamp);
  (void)v;
}

TEST_F(GraphViewTest, StoredEnvelopesLoadBoundedAndClamped) {
  GraphView& v = MakeView();
  YXMLItem stored(YString::Literal("envelope"));
  {
    YEnvelope source;
    source.AddPoint(0.1, 0.2);
    source.AddPoint(0.5, 0.5);
    GraphView writer;
    // The writer only borrows the source and is declared after it, so it is gone before the source
    // is.
    writer.AttachEnvelope(&source);
    ASSERT_TRUE(writer.SaveState(stored));
  }
  // Poison the stored values: NaN and infinities must come back inside the range.
  std::int32_t poisoned = 0;
  YSubItemIterator children;
  for (children.Begin(&stored, YString()); children.NextWithPrefix();) {
    YXMLItem* child = children.GetCurrent();
    for (const YHashedName& key : {YHashedName("x"), YHashedName("y")}) {
      // Nodes without a position are skipped, so that poisoning does not add attributes the writer
      // never stored.
      if (!child->HasAttribute(key)) continue;
      YVariant value;
      // The values alternate between not-a-number and infinity, so both kinds pass through the
      // loader.
      value.SetDouble(poisoned++ % 2 == 0 ? std::numeric_limits<double>::quiet_NaN()
                                          : std::numeric_limits<double>::infinity());
      child->SetAttribute(key, value);
    }
  }
  v.LoadState(stored);
  ASSERT_TRUE(v.LastLoadSucceeded());
  for (const YControlPoint* point : Envelope().Points) {
    EXPECT_TRUE(std::isfinite(point->X) && std::isfinite(point->Y));
    EXPECT_GE(point->X, Envelope().MinX);
    EXPECT_LE(point->X, Envelope().MaxX);
    EXPECT_GE(point->Y, Envelope().MinY);
    EXPECT_LE(point->Y, Envelope().MaxY);
  }
  // 100 000 points load and paint.
  {
    YEnvelope many;
    // Positions stay below 1 and heights cycle through 0 to 6/7, so clamping has nothing to do
    // here and the count alone matters.
    for (std::int32_t i = 0; i < 100000; ++i) many.AddPoint(i / 100000.0, (i % 7) / 7.0);
    GraphView writer;
    writer.AttachEnvelope(&many);
    YXMLItem big(YString::Literal("envelope"));
    ASSERT_TRUE(writer.SaveState(big));
    v.LoadState(big);
  }
  // Exactly the stored number: loading replaces the two earlier points rather than adding to them.
  EXPECT_EQ(Envelope().GetCount(), 100000);
  RecordingDrawer drawer;
  v.Paint(*editor, drawer);
}

TEST_F(GraphViewTest, RightReleaseOpensTheMenuForWhatLiesUnderThePointer) {
  struct Row {
    const char* what;
    double x, y;
    std::vector<std::int32_t> targets;
    bool context;
  };
  const Row rows[] = {
      {"a point alone", 0.5, 0.5, {1}, false},
      {"a line gives both ends", 0.27, 0.27, {0, 1}, true},
      {"empty space gives every point", 0.5, 0.05, {0, 1, 2}, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    GraphView& v = MakeView();
    AddPoints({{0.2, 0.2}, {0.5, 0.5}, {0.8, 0.2}});
    std::vector<std::int32_t> got;
    bool context = false;
    std::int32_t shown = 0;
    // The callback writes into locals of this turn, so the view that holds it is dropped before
    // they end.
    v.OnShowMenu = [&](YGraphEditor&, YPoint, const std::vector<std::int32_t>& targets, bool isContext) {
      got = targets, context = isContext, ++shown;
    };
    const YPoint at = PixelOf(row.x, row.y);
    // The press without the control key is left unused; the menu waits for the release.
    EXPECT_EQ(Event(YInputEvent::kRightDown, at), 0);
    EXPECT_EQ(Event(YInputEvent::kRightUp, at), 1);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(got, row.targets);
    EXPECT_EQ(context, row.context);
    view.reset();
    windows.clear();
  }
}

TEST_F(GraphViewTest, CtrlRightStrokeErasesAndFocusLossEndsDrags) {
  GraphView& v = MakeView();
  AddPoints({{0.2, 0.2}, {0.5, 0.5}, {0.8, 0.2}});
  const YPoint at = PixelOfPoint(1);
  EXPECT_EQ(Event(YInputEvent::kRightDown, at, kCtrl), 1);
  // The point goes with the press, before the button comes up.
  EXPECT_EQ(Envelope().GetCount(), 2);
  // Reported while erasing: the release has nothing left to report.
  EXPECT_EQ(Event(YInputEvent::kRightUp, at, kCtrl), 0);
  // A press on a point, then the focus goes: the drag is over and a move does nothing.
  Event(YInputEvent::kLeftDown, PixelOfPoint(0));
  ASSERT_TRUE(v.DragStates[0].IsActive());
  // Focus loss ends the drag but is not claimed, so others can still react to it.
  EXPECT_EQ(Event(YInputEvent::kFocusLost, {0, 0}), 0);
  EXPECT_FALSE(v.DragStates[0].IsActive());
  const double x = Envelope().GetPoint(0).X;
  // The left button is still reported as held. Without an active drag that is not enough to move a
  // point.
  EXPECT_EQ(Event(YInputEvent::kMouseMove, {at.x + 30, at.y}, kLeft), 0);
  EXPECT_EQ(Envelope().GetPoint(0).X, x);
}

TEST_F(GraphViewTest, RepaintsShowASelectionMadeWithoutANewStamp) {
  GraphView& v = MakeView();
  AddPoints({{0.2, 0.2}, {0.5, 0.5}, {0.8, 0.2}});
  // Paints into a fresh drawer and keeps the disc calls as text, so that a difference in their
  // recorded arguments shows up in the comparison.
  const auto discs = [&] {
    RecordingDrawer drawer;
    drawer.clip = {0, 0, 399, 299};
    v.Paint(*editor, drawer);
    std::vector<std::string> found;
    for (const std::string& call : drawer.calls)
      if (call.rfind("FillCircle", 0) == 0) found.push_back(call);
    return found;
  };
  const std::vector<std::string> before = discs();
  ASSERT_FALSE(before.empty());
  // Two paints without a change give the same discs, so the difference found at the end comes from
  // the selection.
  EXPECT_EQ(discs(), before);
  const std::int32_t stamp = Envelope().ChangeStamp;
  EXPECT_EQ(Event(YInputEvent::kKeyUp, {0, 0}, kCtrl, 0, 0, 'A'), 1);
  // Selecting writes flags and leaves the stamp alone. Painting that went by the stamp alone would
  // go on showing the old discs.
  EXPECT_EQ(Envelope().ChangeStamp, stamp);
  EXPECT_NE(discs(), before);
}

}  // namespace

}  // namespace graph_view_test
