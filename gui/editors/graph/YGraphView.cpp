// The graph view's data, mapping, handle geometry, hit tests, change reporting, point creation,
// cursor, help and state.
#include "gui/editors/graph/YGraphView.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

#include "dsp/curves/ControlPointTypeInfo.h"
#include "gui/editors/graph/GraphPointTypes.h"
#include "gui/editors/graph/YEnvelopeGraphMenu.h"
#include "foundation/threads/YLocker.h"
#include "gui/editors/help/YHelpExport.h"
#include "gui/windows/CursorKinds.h"
#include "storage/store/YStoreContext.h"
#include "storage/tree/YXMLItem.h"

namespace {

using graph_points::HasCircle;
using graph_points::IsLocked;
using graph_points::TypeFlags;

// Stands in for the half distance on a side that has no neighbour. It is so large that std::min
// picks the other side, yet finite, so the arithmetic on it does not start from infinity.
constexpr double kMissingNeighbour = 1.7e308;
// In units of X: two points closer than this count as standing at one position.
constexpr double kOnePositionHandle = 1e-5;
// In pixels, measured vertically.
constexpr double kPruneDistance = 0.5;
constexpr std::int32_t kFewestOverrideUnits = 3;
constexpr std::int32_t kMostOverrideUnits = 100;

// A pixel position as a whole pixel (toward zero), only when it is one.
bool TruncatePixel(double value, std::int32_t& pixel) {
  // Casting NaN or a value outside the int range is undefined, so both are refused first. On
  // failure pixel keeps its old value, which HitSmoothing relies on. 3.9 gives 3 and -0.7 gives 0.
  if (!std::isfinite(value) || value <= double(INT_MIN) || value >= double(INT_MAX)) return false;
  pixel = static_cast<std::int32_t>(value);
  return true;
}

}  // namespace

YGraphEditor::GraphView::GraphView() : envelope(new YEnvelope) {
  Flags = DefaultElementFlags;
  xAxis.SetLinear(0, 10, 1);
  yAxis.SetLinear(0, 10, 1);
}

YGraphEditor::GraphView::~GraphView() {
  // An attached envelope belongs to whoever attached it and is left alone.
  if (HasViewFlag(OwnsEnvelope)) delete envelope;
}

// Borrows the given envelope: the view drops the one it owned and does not become owner of the new
// one, which must outlive its use here. Null is accepted. The pixel mapping is not recomputed, so
// UpdateMapping has to run before positions match the new ranges.
void YGraphEditor::GraphView::AttachEnvelope(YEnvelope* other) {
  // Without this test, attaching the envelope already owned would delete it and then keep the dead
  // pointer.
  if (other == envelope) return;
  if (HasViewFlag(OwnsEnvelope)) delete envelope;
  envelope = other;
  ViewFlags = std::uint8_t(ViewFlags & ~OwnsEnvelope);
  // The curve was built from the previous envelope's points; RefreshCurve builds it again when a
  // hit test needs it.
  curve.Clear();
}

YEnvelope& YGraphEditor::GraphView::CreateOwnEnvelope() {
  auto fresh = std::make_unique<YEnvelope>();
  AttachEnvelope(fresh.get());
  // Set only after AttachEnvelope, which reads and clears this flag. Set earlier, it would make
  // AttachEnvelope delete a merely borrowed envelope, and the new one would end up without an
  // owner.
  ViewFlags |= OwnsEnvelope;
  return *fresh.release();
}

YGraphEditor* YGraphEditor::GraphView::EditorOf(YDisplayElementOwner& owner) {
  // Null when the owner is not a graph editor; callers test for that.
  return dynamic_cast<YGraphEditor*>(&owner);
}

// Turns a grab distance into pixels. The horizontal scale serves for vertical distances too, so
// grab areas keep their proportions. Touch doubles the result: 6 at a scale of one gives 6 for the
// mouse and 12 for a finger.
std::int32_t YGraphEditor::GraphView::Scale(const YGraphEditor& editor, std::int32_t n, bool touch) const {
  const std::int32_t scaled = editor.ScaleX(n);
  return touch ? 2 * scaled : scaled;
}

// Building reads the points, so the hit tests call this with the envelope's lock already held.
void YGraphEditor::GraphView::RefreshCurve() {
  if (envelope != nullptr) curve.Build(*envelope, true, false);
}

void YGraphEditor::GraphView::GetDataRange(double& xMinimum, double& xMaximum, double& yMinimum,
                                           double& yMaximum) const {
  // Without an envelope the range is 0 to 1 on both axes, so callers still get one with extent.
  if (envelope == nullptr) {
    xMinimum = yMinimum = 0.0;
    xMaximum = yMaximum = 1.0;
    return;
  }
  xMinimum = envelope->MinX;
  xMaximum = envelope->MaxX;
  yMinimum = envelope->MinY;
  yMaximum = envelope->MaxY;
}

void YGraphEditor::GraphView::UpdateMapping(YDisplayElementOwner& owner) {
  if (YGraphEditor* editor = EditorOf(owner)) UpdateMapping(*editor);
}

void YGraphEditor::GraphView::UpdateMapping(YGraphEditor& editor) {
  // Cleared first, so that leaving early without an envelope also turns off the hit tests and
  // InsertPoint, which all check it.
  mapped = false;
  if (envelope == nullptr) return;
  const YRect& plot = editor.PlotRect;
  // An axis that does not follow the editor's view passes null and shows its whole range.
  const bool mapsX = xMapping.Map(envelope->MinX, envelope->MaxX,
                                  (Flags & kFollowsHorizontalView) != 0 ? &editor.X : nullptr, plot.left, plot.right);
  // Runs from bottom to top: pixel rows grow downwards while values grow upwards, so the scale
  // comes out negative.
  const bool mapsY = yMapping.Map(envelope->MinY, envelope->MaxY,
                                  (Flags & kFollowsVerticalView) != 0 ? &editor.Y : nullptr, plot.bottom, plot.top);
  // A plot of one pixel or less, or a range without extent, maps nothing.
  mapped = plot.right > plot.left && plot.bottom > plot.top && mapsX && mapsY;
  UpdateAxes(editor);
}

// Maps the visible part of low..high onto the pixels from..to and returns whether the result is
// usable. With a range of 0 to 10, ViewMin 0.25, a view span of 0.5 and pixels 100 to 300, edge is
// 2.5, span 5, scale 40 pixels per unit and inverseScale 0.025.
bool YGraphEditor::GraphView::AxisMapping::Map(double low, double high, const AxisState* view, std::int32_t from,
                                               std::int32_t to) {
  // The clamp limits hold the full range, not the visible part; snapping and GetVisibleRange work
  // from them.
  clampMinimum = low;
  clampMaximum = high;
  const double width = high - low;
  double edge = low, span = width;
  if (view != nullptr) {
    edge = low + view->ViewMin.Get() * width;
    span = view->ViewSpan() * width;
  }
  offset = -edge;
  origin = from;
  scale = (to - from) / span;
  inverseScale = span / (to - from);
  reciprocalRange = 1.0 / width;
  // The divisions above may have been by zero, which gives infinity or NaN in doubles. They are
  // caught here: equal pixel ends make inverseScale infinite, and an empty range fails the width
  // test.
  return width > 0.0 && span > 0.0 && std::isfinite(scale) && std::isfinite(inverseScale) && std::isfinite(offset);
}

double YGraphEditor::GraphView::AxisMapping::SnappedAt(AxisState& view, double pixel) const {
  const double u = FromScreen(pixel);
  // Snap works on a fraction of the full range, so the value is brought to 0..1 and back. In a
  // range of 0 to 10, 3.2 becomes 0.32; if Snap answers 0.3, the result is 3.
  return clampMinimum + (clampMaximum - clampMinimum) * view.Snap((u - clampMinimum) * reciprocalRange);
}

double YGraphEditor::GraphView::PixelToX(YGraphEditor& editor, double px, bool snap) const {
  return snap ? xMapping.SnappedAt(editor.X, px) : xMapping.FromScreen(px);
}

double YGraphEditor::GraphView::PixelToY(YGraphEditor& editor, double py, bool snap) const {
  return snap ? yMapping.SnappedAt(editor.Y, py) : yMapping.FromScreen(py);
}

YGraphEditor::GraphView::VisibleRange YGraphEditor::GraphView::GetVisibleRange(const YGraphEditor& editor) const {
  double x0 = 0.0, x1 = 1.0, y0 = 0.0, y1 = 1.0;
  if ((Flags & kFollowsHorizontalView) != 0) x0 = editor.X.ViewMin.Get(), x1 = editor.X.ViewMax.Get();
  if ((Flags & kFollowsVerticalView) != 0) y0 = editor.Y.ViewMin.Get(), y1 = editor.Y.ViewMax.Get();
  const double lowX = xMapping.clampMinimum, lowY = yMapping.clampMinimum;
  const double wx = xMapping.clampMaximum - lowX, wy = yMapping.clampMaximum - lowY;
  return {lowX + x0 * wx, lowY + y0 * wy, lowX + x1 * wx, lowY + y1 * wy};
}

void YGraphEditor::GraphView::UpdateAxes(YGraphEditor& editor) {
  // The first view to get here lends its lock to the editor; a lock already set is kept, so views
  // of one editor share it.
  if (editor.DataLock == nullptr) editor.DataLock = &lock;
  if (envelope == nullptr) return;
  // Held while the axes are rebuilt and the editor's override pointers change, so a reader under
  // the same lock sees neither half done.
  YLocker locker(editor.DataLock);
  // A unit count from 3 to 100 gives an axis of 1 to that count in steps of 1; a count outside
  // those limits clears the override. The editor receives a pointer to this view's own axis, so it
  // must not use it after the view is gone.
  const auto rebuild = [](YGraphAxis& axis, std::int32_t units, const YGraphAxis*& slot) {
    if (units >= kFewestOverrideUnits && units <= kMostOverrideUnits) {
      axis.SetLinear(1, units, 1);
      slot = &axis;
    } else {
      slot = nullptr;
    }
  };
  rebuild(xAxis, envelope->OverrideUnitsX, editor.X.AxisOverride);
  rebuild(yAxis, envelope->OverrideUnitsY, editor.Y.AxisOverride);
}

// Gives the position, in envelope units, of the handle between a point and the next one. The
// segment must have a following point; HitCurvature ends its loop one short of the count for that
// reason.
YGraphEditor::GraphView::CurvatureHandle YGraphEditor::GraphView::GetCurvatureHandle(const YEnvelope& envelope,
                                                                                     YEnvelopeCurve& curve,
                                                                                     std::int32_t segment) {
  const YControlPoint& p = envelope.GetPoint(segment);
  const YControlPoint& q = envelope.GetPoint(segment + 1);
  if ((TypeFlags(p.Type) & ControlPointTypeInfo::HandleOnCurve) != 0) {
    // The handle sits on the curve halfway along X. When both points share nearly one X, a single
    // curve value cannot stand for the vertical step, so the middle of the two heights is used.
    if (std::fabs(p.X - q.X) >= kOnePositionHandle) {
      const double x = (p.X + q.X) / 2.0;
      return {x, curve.GetValue(x)};
    }
    return {p.X, (p.Y + q.Y) / 2.0};
  }
  // Curvature slides the handle between the two points: -1 puts it on the first, 0 in the middle,
  // 1 on the second. With heights 2 and 6 and a curvature of 0.5 it is (2 * 0.5 + 6 * 1.5) / 2 =
  // 5.
  return {(p.X * (1.0 - p.CurvatureX) + q.X * (1.0 + p.CurvatureX)) / 2.0,
          (p.Y * (1.0 - p.Curvature) + q.Y * (1.0 + p.Curvature)) / 2.0};
}

// Gives the furthest X that smoothing may reach on each side of a point, which is no more than
// halfway to a neighbour, so the areas of two adjacent points can touch but not overlap.
YGraphEditor::GraphView::SmoothingBounds YGraphEditor::GraphView::GetSmoothingBounds(const YEnvelope& envelope,
                                                                                     std::int32_t index) {
  const std::int32_t count = envelope.GetCount();
  const YControlPoint& point = envelope.GetPoint(index);
  const double x = point.X;
  // A proportional point reaches equally far both ways, limited by its nearer neighbour. At 4 with
  // neighbours at 2 and 10 the half distances are 1 and 3, so the bounds are 3 and 5; without the
  // flag they would be 3 and 7.
  if ((point.Flags & YControlPoint::Proportional) != 0) {
    const double toPrevious = index > 0 ? (x - envelope.GetPoint(index - 1).X) / 2.0 : kMissingNeighbour;
    const double toNext = index + 1 < count ? (envelope.GetPoint(index + 1).X - x) / 2.0 : kMissingNeighbour;
    const double h = std::min(toPrevious, toNext);
    return {x - h, x + h};
  }
  double left = index > 0 ? (envelope.GetPoint(index - 1).X + x) / 2.0 : 0.0;
  double right = index + 1 < count ? (x + envelope.GetPoint(index + 1).X) / 2.0 : 0.0;
  // The first and last points mirror the side that has a neighbour. A first point at 1 followed by
  // one at 5 has its right bound at 3 and so its left bound at -1.
  if (index == 0) left = 2.0 * x - right;
  if (index + 1 == count) right = 2.0 * x - left;
  return {left, right};
}

YGraphEditor::GraphView::SmoothingBounds YGraphEditor::GraphView::GetSmoothingHandles(const YEnvelope& envelope,
                                                                                      std::int32_t index) {
  const YControlPoint& point = envelope.GetPoint(index);
  const SmoothingBounds bounds = GetSmoothingBounds(envelope, index);
  // With locked sides the left amount drives both handles and SmoothX2 is ignored.
  const double right = (point.Flags & YControlPoint::LockSides) != 0 ? point.SmoothX1 : point.SmoothX2;
  // An amount of 0 leaves the handle on the point and 1 puts it on the bound: a point at 4 with a
  // left bound of 3 and an amount of 0.5 has its left handle at 3.5.
  return {point.X + (bounds.left - point.X) * point.SmoothX1, point.X + (bounds.right - point.X) * right};
}

// Returns the first point, in index order, whose square grab area holds the pixel, or -1. Where
// points overlap, the lowest index wins.
std::int32_t YGraphEditor::GraphView::HitPoint(YGraphEditor& editor, bool touch, std::int32_t x, std::int32_t y) {
  if (envelope == nullptr || !mapped) return -1;
  const std::int32_t r = Scale(editor, 6, touch);
  YLocker locker = YLocker::Shared(envelope->Lock);
  for (std::int32_t i = 0; i < envelope->GetCount(); ++i) {
    const YControlPoint& point = envelope->GetPoint(i);
    std::int32_t px = 0, py = 0;
    if (!TruncatePixel(XToPixel(point.X), px) || !TruncatePixel(YToPixel(point.Y), py)) continue;
    // The difference is taken in 64 bits because a point far outside the plot can have a pixel
    // position near the int limits, where a 32-bit subtraction would overflow.
    if (std::abs(std::int64_t{px} - x) <= r && std::abs(std::int64_t{py} - y) <= r) return i;
  }
  return -1;
}

// Returns the index of the point that starts the segment whose circle was hit, or -1.
std::int32_t YGraphEditor::GraphView::HitCurvature(YGraphEditor& editor, bool touch, std::int32_t x,
                                                   std::int32_t y) {
  if (envelope == nullptr || !mapped) return -1;
  const std::int32_t r = Scale(editor, 4, touch);
  YLocker locker = YLocker::Shared(envelope->Lock);
  // Needed before the loop, since GetCurvatureHandle reads the curve for types whose handle lies
  // on it.
  RefreshCurve();
  for (std::int32_t i = 0; i + 1 < envelope->GetCount(); ++i) {
    if (!HasCircle(envelope->GetPoint(i).Type)) continue;
    const CurvatureHandle handle = GetCurvatureHandle(*envelope, curve, i);
    std::int32_t px = 0, py = 0;
    if (!TruncatePixel(XToPixel(handle.x), px) || !TruncatePixel(YToPixel(handle.y), py)) continue;
    if (std::abs(std::int64_t{px} - x) <= r && std::abs(std::int64_t{py} - y) <= r) return i;
  }
  return -1;
}

// Compares the pixel with the curve's height in the same column, so only the vertical distance
// counts. Returns the segment's first point, or -1.
std::int32_t YGraphEditor::GraphView::HitSegment(YGraphEditor& editor, bool touch, std::int32_t x, std::int32_t y) {
  if (envelope == nullptr || !mapped) return -1;
  const std::int32_t r = Scale(editor, 2, touch);
  YLocker locker = YLocker::Shared(envelope->Lock);
  const std::int32_t count = envelope->GetCount();
  if (count < 2) return -1;
  RefreshCurve();
  const double u = PixelToX(editor, x, false);
  const double row = YToPixel(curve.GetValue(u));
  if (!std::isfinite(row) || std::fabs(row - y) > r) return -1;
  const std::int32_t index = envelope->FindSegment(u);
  // The last point starts no segment. Refusing it lets callers use index + 1 without a further
  // check.
  return index >= 0 && index < count - 1 ? index : -1;
}

// A point is hit when the pixel is near its row and either near its column or anywhere between its
// two handles. With no smoothing the handles coincide with the point, and the column distance
// alone still makes it reachable.
std::int32_t YGraphEditor::GraphView::HitSmoothing(YGraphEditor& editor, bool touch, std::int32_t x, std::int32_t y,
                                                   bool& leftSide) {
  leftSide = false;
  if (envelope == nullptr || !mapped) return -1;
  const std::int32_t ry = Scale(editor, 6, touch);
  const std::int32_t rx = Scale(editor, 8, touch);
  YLocker locker = YLocker::Shared(envelope->Lock);
  if (envelope->GetCount() < 2) return -1;
  for (std::int32_t i = 0; i < envelope->GetCount(); ++i) {
    const YControlPoint& point = envelope->GetPoint(i);
    std::int32_t px = 0, py = 0;
    if (!TruncatePixel(XToPixel(point.X), px) || !TruncatePixel(YToPixel(point.Y), py)) continue;
    if (std::abs(std::int64_t{py} - y) > ry) continue;
    const SmoothingBounds ends = GetSmoothingHandles(*envelope, i);
    // Both ends start at the point, so a handle whose position is no valid pixel counts as having
    // no length.
    std::int32_t left = px, right = px;
    TruncatePixel(XToPixel(ends.left), left);
    TruncatePixel(XToPixel(ends.right), right);
    if (std::abs(std::int64_t{px} - x) <= rx || (left <= x && x <= right)) {
      // A pixel exactly in the point's column counts as the right side.
      leftSide = x < px;
      return i;
    }
  }
  return -1;
}

void YGraphEditor::GraphView::FireChange(std::int32_t index) {
  if (envelope == nullptr) return;
  {
    // The audio side reads the stamp under the shared lock.
    YLocker locker(envelope->Lock);
    // The stamp is raised before the handlers run, so they already see the new one.
    envelope->BumpChangeStamp();
  }
  YEnvelopeChange change;
  change.changer = this;
  change.pointIndex = index;
  // Called after the lock is released, so handlers may take it themselves. The change names this
  // view, which lets a handler recognise its own edits.
  envelope->OnChange.ExecuteImmediately(change);
}

// An index of -1 ties the change to no single point.
void YGraphEditor::GraphView::NotifyChanged() { FireChange(-1); }

void YGraphEditor::GraphView::NotifyPointChanged(std::int32_t index) { FireChange(index); }

// Takes no lock and needs an envelope; ReportDrag calls it with both in place.
std::int32_t YGraphEditor::GraphView::CountSelected() const {
  std::int32_t selected = 0;
  for (const YControlPoint* point : envelope->Points) selected += (point->Flags & YControlPoint::Selected) != 0;
  return selected;
}

// Neither locks nor reports the change; both are left to the caller.
void YGraphEditor::GraphView::ClearSelection() {
  for (YControlPoint* point : envelope->Points) point->Flags = std::uint8_t(point->Flags & ~YControlPoint::Selected);
}

void YGraphEditor::GraphView::ReportDrag(DragState& state) {
  if (envelope == nullptr) return;
  // Without live reporting no handler is called during the drag: the stamp still moves on, and
  // modified records that something changed.
  if (!HasViewFlag(ReportWhileDragging)) {
    YLocker locker(envelope->Lock);
    envelope->BumpChangeStamp();
    state.modified = true;
    return;
  }
  std::vector<std::int32_t> selected;
  {
    YLocker locker = YLocker::Shared(envelope->Lock);
    // CollectTargets returns all points when none is selected, so it is asked only when at least
    // two are. Otherwise the list stays empty and just the dragged point is reported. The indices
    // are copied here because FireChange takes the lock exclusively and so runs after this block.
    if (state.kind != SegmentDrag && CountSelected() >= 2) CollectTargets(selected);
  }
  if (selected.empty()) {
    FireChange(state.index);
    // Dragging a line moves both of its ends: segment 3 reports points 3 and 4.
    if (state.kind == SegmentDrag) FireChange(state.index + 1);
    return;
  }
  for (const std::int32_t index : selected) FireChange(index);
}

// Gives the selected points in ascending order, or every point when none is selected: of four
// points with 1 and 3 selected it gives 1 and 3, with no selection 0 to 3. It takes no lock
// itself.
void YGraphEditor::GraphView::CollectTargets(std::vector<std::int32_t>& targets) const {
  targets.clear();
  if (envelope == nullptr) return;
  for (std::int32_t i = 0; i < envelope->GetCount(); ++i) {
    if ((envelope->GetPoint(i).Flags & YControlPoint::Selected) != 0) targets.push_back(i);
  }
  if (!targets.empty()) return;
  for (std::int32_t i = 0; i < envelope->GetCount(); ++i) targets.push_back(i);
}

void YGraphEditor::GraphView::ShowMenu(YGraphEditor& editor, YPoint position, const std::vector<std::int32_t>& targets,
                                       bool isContext) {
  // A handler set by the owner replaces the built-in menu entirely.
  if (OnShowMenu) return OnShowMenu(editor, position, targets, isContext);
  // Made for this click only: the next one sees the points and settings as they are then.
  YEnvelopeGraphMenu menu(editor, *this, position, targets, isContext);
  menu.ExecuteMenu();
}

// Adds a point at the pixel, makes it the one this pointer drags, and drops the neighbour on the
// side given by direction if it has become superfluous. A negative direction checks the point
// before, a positive one the point after, and zero neither.
void YGraphEditor::GraphView::InsertPoint(YGraphEditor& editor, std::int32_t pointer, std::int32_t px, std::int32_t py,
                                          std::int32_t direction, bool onCurve) {
  if (envelope == nullptr || !mapped || pointer < 0 || pointer >= PointerCount) return;
  DragState& state = DragStates[pointer];
  // Made before the lock is taken: the audio side never waits for an allocation.
  auto made = std::make_unique<YControlPoint>();
  {
    YLocker locker(envelope->Lock);
    // Checked under the lock, so the count cannot change before the insertion. Leaving here or
    // below frees the unused point through made.
    if (envelope->GetCount() >= MaxPoints) return;
    const double x = PixelToX(editor, px, envelope->SnapToGridX);
    double y = 0.0;
    // HitSegment must come before GetValue, because it also rebuilds the curve. A point placed on
    // the line takes its height from the curve; with vertical snapping the grid decides instead.
    if (onCurve && !envelope->SnapToGridY && HitSegment(editor, false, px, py) >= 0) {
      y = curve.GetValue(x);
    } else {
      y = PixelToY(editor, py, envelope->SnapToGridY);
    }
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    YControlPoint* point = made.get();
    point->Init(x, y, 0.0);
    // The new point goes behind those with the same X: among 1, 3, 3, 5 a new 3 gets place 3.
    std::int32_t place = 0;
    while (place < envelope->GetCount() && envelope->GetPoint(place).X <= x) ++place;
    // The shape comes from the point before, whose segment is being split, or from the old first
    // point when the new one goes in front.
    if (envelope->GetCount() > 0) point->CopyShape(envelope->GetPoint(place > 0 ? place - 1 : 0));
    // Inserted before made gives it up, so the point is still freed if the insertion throws.
    envelope->Points.InsertAt(place, point);
    (void)made.release();
    envelope->Update();
    // Searched by address after Update, rather than trusting that the point is still at place.
    std::int32_t index = 0;
    while (index < envelope->GetCount() && &envelope->GetPoint(index) != point) ++index;
    state.kind = MovePoint;
    state.index = index;
    // A neighbour within half a pixel of the line to the one beyond it adds nothing.
    const auto redundant = [&](std::int32_t middle, double ax, double ay, double bx, double by) {
      const YControlPoint& m = envelope->GetPoint(middle);
      const double mx = XToPixel(m.X), my = YToPixel(m.Y);
      // Both ends in one column define no height at mx and would divide by zero, so the neighbour
      // is kept.
      if (bx == ax) return false;
      // Height of the straight line at the middle point's column. From (100, 50) to (200, 150) it
      // is 100 at column 150, so a point at row 100.3 is dropped and one at 100.5 stays.
      const double onLine = ay + (by - ay) * (mx - ax) / (bx - ax);
      return std::fabs(my - onLine) < kPruneDistance;
    };
    const std::int32_t count = envelope->GetCount();
    // An index above 1 guarantees two points before the new one, so the envelope's first point is
    // never removed here.
    if (direction < 0 && index > 1) {
      const YControlPoint& far = envelope->GetPoint(index - 2);
      if (redundant(index - 1, XToPixel(far.X), YToPixel(far.Y), px, py)) {
        envelope->RemovePoint(index - 1, false, true);
        envelope->Update();
        // The removed point stood before the new one, which moves down a place; the drag must
        // follow it. Removing one behind it, as below, leaves the index right.
        state.index = index - 1;
      }
    } else if (direction > 0 && index < count - 2) {
      // The condition on count guarantees that this point exists and that the last point is never
      // the one removed.
      const YControlPoint& far = envelope->GetPoint(index + 2);
      if (redundant(index + 1, px, py, XToPixel(far.X), YToPixel(far.Y))) {
        envelope->RemovePoint(index + 1, false, true);
        envelope->Update();
      }
    }
  }
  editor.Invalidate();
  // Outside the locked block, since ReportDrag takes the lock and may call handlers.
  ReportDrag(state);
}

// Picks the cursor for what a press at this position would grab; -1 leaves the choice to the
// caller. Tests run from point to circle, smoothing handle and line, and a locked target falls
// through to the next test.
std::int32_t YGraphEditor::GraphView::GetCursorShape(YDisplayElementOwner& owner, YPoint point) {
  YGraphEditor* editor = EditorOf(owner);
  if (editor == nullptr || envelope == nullptr) return -1;
  // Indexed by the drag kind, so the entries must keep the order of those constants up to
  // SmoothRight.
  static constexpr std::int32_t kDragCursors[] = {kCursorArrow,     kCursorMove,     kCursorMove,     kCursorHand,
                                                  kCursorUpDown,    kCursorLeftRight, kCursorLeftRight};
  const DragState& mouse = DragStates[0];
  // A running drag decides alone: the pointer may be far from what it holds, so no hit test is
  // made.
  if (mouse.IsActive()) {
    if (mouse.endless) return kCursorHidden;
    return mouse.kind >= 0 && mouse.kind <= SmoothRight ? kDragCursors[mouse.kind] : kCursorArrow;
  }
  const std::uint8_t held = editor->GetKeyModifiers();
  if ((held & YInputEvent::kAlt) != 0) return -1;
  if (envelope->DrawingMode) return kCursorPen;
  const std::int32_t hit = HitPoint(*editor, false, point.x, point.y);
  YLocker locker = YLocker::Shared(envelope->Lock);
  if (hit >= 0) {
    const YControlPoint& p = envelope->GetPoint(hit);
    if (!p.HasFixedXY() && !IsLocked(p)) return kCursorMove;
  }
  const std::int32_t circle = HitCurvature(*editor, false, point.x, point.y);
  if (circle >= 0 && !IsLocked(envelope->GetPoint(circle))) return kCursorHand;
  bool left = false;
  const std::int32_t smooth = HitSmoothing(*editor, false, point.x, point.y, left);
  if (smooth >= 0 && !IsLocked(envelope->GetPoint(smooth))) return kCursorLeftRight;
  const std::int32_t segment = HitSegment(*editor, false, point.x, point.y);
  // Dragging a line moves both ends, so one locked end is enough to rule it out.
  if (segment >= 0 && !IsLocked(envelope->GetPoint(segment)) && !IsLocked(envelope->GetPoint(segment + 1))) {
    return kCursorUpDown;
  }
  return (held & YInputEvent::kControl) != 0 ? kCursorPen : kCursorArrow;
}

void YGraphEditor::GraphView::ExportHelp(YXMLItem& item) {
  if ((Flags & kTakesInput) == 0) return;
  static const char* const kItems[] = {
      "<control>Left mouse button</control> can be used to select points. If there is a <i>point</i>, you can move "
      "it (or the entire selection) by dragging it. If there is a <i>curvature circle</i>, you can set up its "
      "tension by dragging it. If there is a <i>line</i>, you can drag both edge points of it. If there is a "
      "<i>smoothing controller</i>, you can drag its size. Hold <control>Shift</control> to drag more precisely. "
      "Hold <control>Ctrl</control> to create a new point and to remove any points above or below.",
      "<control>Left mouse button double click</control> can be used to create a new point. If there is a "
      "<i>point</i>, it will be removed instead. If there is a <i>curvature circle</i>, zero tension will be set. If "
      "there is a <i>smoothing controller</i>, zero size will be set.",
      "<control>Right mouse button</control> shows a context menu relevant to the object under the cursor or to the "
      "entire selection. Hold <control>Ctrl</control> to create or remove any points above or below.",
      "<control>Middle mouse button</control> drag creates a new point and removes any points above or below. It is "
      "the same as holding Ctrl and dragging using left mouse button.",
      "<control>Mouse wheel</control> over a point modifies its smoothing controller. If no point is selected, then "
      "all points are modified.",
      "<control>Ctrl+A</control> selects all points. <control>Delete</control> deletes all selected points.",
  };
  // The help texts are read as Latin-1, so they must not contain characters outside it.
  const auto text = [](const char* value) {
    YVariant variant;
    variant.SetString(YString::FromLatin1(value));
    return variant;
  };
  item.SetAttribute("controlname", text("Envelope graph"));
  item.SetAttribute(
      "control",
      text("Envelope graph provides an extremely advanced way to edit any kind of shape that you can imagine. An "
           "envelope has a potentially unlimited number of points, connected by several types of curves with "
           "adjustable curvature (drag the dot in the middle of each arc) and the surroundings of each point can "
           "also be automatically smoothed using the smoothness (horizontal pull rod) control. You can also "
           "literally draw the shape in drawing mode (available via the main context menu)."));
  for (const char* value : kItems) item.AddSubItem(YString::Literal("controlitem"))->GetValue() = text(value);
}

void YGraphEditor::GraphView::ExportSubWindowHelp(YDisplayElementOwner& owner, YHelpExport& help) {
  YGraphEditor* editor = EditorOf(owner);
  if (HelpExportMode() == 2 || editor == nullptr || envelope == nullptr) return;
  std::vector<std::int32_t> targets;
  // Collected as for a real click, so with nothing selected the exported menu applies to all
  // points.
  CollectTargets(targets);
  YEnvelopeGraphMenu menu(*editor, *this, YPoint{}, std::move(targets), true);
  // Shown without its modal loop, which only a user's click would end; it must not end itself
  // when the export's window takes the activation.
  menu.SetFlag(flags::kEndOnDeactivation, false);
  menu.ComputeMinimalSizes();
  menu.Show();
  // Closes the menu's window on every way out, an exception included. Declared after menu, it is
  // destroyed first, while the menu still exists.
  struct Closer {
    YEnvelopeGraphMenu& menu;
    ~Closer() { menu.CloseWindow(); }
  } closer{menu};
  ShowHelpSubWindow(menu, help, YString(), 1, false);
}

bool YGraphEditor::GraphView::SaveState(YXMLItem& item) {
  if (envelope == nullptr) return false;
  // Store serves both directions; the kSaving flag makes it write to the item, and LoadState
  // passes 0 to read.
  envelope->Store(YStoreContext{YStoreContext::kSaving, &item}, true);
  return true;
}

void YGraphEditor::GraphView::LoadState(const YXMLItem& item) {
  // Cleared first, so a missing envelope or an exception from Store leaves it false.
  lastLoadSucceeded = false;
  if (envelope == nullptr) return;
  // The context takes a non-const item because saving shares it, hence the cast.
  envelope->Store(YStoreContext{0, const_cast<YXMLItem*>(&item)}, true);
  // The curve still describes the points from before the load.
  curve.Clear();
  lastLoadSucceeded = true;
}
