// The graph view's mouse and keyboard editing: presses pick what a drag moves, moves edit the
// points under the exclusive lock of one event, releases report.
#include <algorithm>
#include <cmath>

#include "dsp/curves/ControlPointTypeInfo.h"
#include "gui/editors/graph/GraphPointTypes.h"
#include "foundation/threads/YLocker.h"
#include "gui/controls/base/VirtualKeys.h"
#include "gui/windows/YInputEvent.h"
#include "gui/editors/graph/YGraphView.h"

namespace {

using graph_points::IsLocked;
using graph_points::TypeFlags;

// Share of the visible range that one pixel of a fine drag covers. With 0 to 10 in view, 50 pixels
// move a point by 50 * 0.0001 * 10 = 0.05.
constexpr double kFineStep = 0.0001;
// Curvature runs from -1 to 1. At this step 100 pixels of fine drag change it by 0.05, at the
// coarser step below by 0.5.
constexpr double kFineCurvature = 0.0005;
constexpr double kRelativeCurvature = 0.005;
// Change of a smoothing width, which runs from 0 to 1, per wheel notch: 20 notches cross the whole
// range.
constexpr double kWheelAmount = 0.05;
// Widens the rubber band in envelope units, so that a point lying exactly on its edge is not lost
// to rounding.
constexpr double kSelectionSlack = 1e-10;
constexpr double kDuplicate = 1e-10;

// True when at least one of the given bits is set, so a combined mask means "either of them", not
// "both".
bool Holds(const YInputEvent& event, std::uint8_t modifier) { return (event.modifiers & modifier) != 0; }
bool Fine(const YInputEvent& event) { return Holds(event, YInputEvent::kControl | YInputEvent::kShift); }
// Tells which points the pencil, the eraser and the delete key must not remove. One fixed axis is
// enough, although a drag may still move such a point along its free axis.
bool Frozen(const YControlPoint& point) {
  return point.HasAnyFlag(YControlPoint::FixedX | YControlPoint::FixedY | YControlPoint::Locked);
}

// The largest part of delta that keeps value + delta within low .. high.
double Limited(double value, double delta, double low, double high) {
  // The result is a delta, not a position: from 0.9 with delta 0.3 in 0 .. 1 it is 0.1. A value
  // already outside gets a delta that brings it back to the bound, even for delta 0. Needs low <=
  // high.
  return std::clamp(value + delta, low, high) - value;
}

}  // namespace

// Carries the dragged point's settings over to the rest of the selection. The callback copies
// finished values rather than deltas, so the other points end up equal to the dragged one whatever
// they held before. Dragging an unselected point leaves the selection alone.
template <class Copy>
void YGraphEditor::GraphView::ShareWithOtherSelected(const YControlPoint& dragged, Copy&& copy) {
  if (!dragged.HasAnyFlag(YControlPoint::Selected) || CountSelected() <= 1) return;
  for (YControlPoint* other : envelope->Points) {
    if (other != &dragged && other->HasAnyFlag(YControlPoint::Selected) && !IsLocked(*other)) copy(*other);
  }
}

// Events arrive relative to another origin than the control's own; hit tests and mappings expect
// control pixels, so each position goes through here first.
YPoint YGraphEditor::GraphView::ToControl(const YGraphEditor& editor, const YInputEvent& event) const {
  const YPoint origin = editor.GetOrigin();
  return {event.x - origin.x, event.y - origin.y};
}

// Routes one input event to its handler; true means the view has used it. Each touch slot has its
// own DragState, so several pointers can drag at once without disturbing each other.
bool YGraphEditor::GraphView::OnEvent(YDisplayElementOwner& owner, const YInputEvent& event) {
  YGraphEditor* editor = EditorOf(owner);
  if (editor == nullptr || envelope == nullptr) return false;
  const std::int32_t pointer = event.touchSlot;
  // The slot indexes DragStates, so anything outside 0 .. PointerCount - 1 is turned away before
  // the array is touched.
  if (pointer < 0 || pointer >= PointerCount) return false;
  const YPoint at = ToControl(*editor, event);
  DragState& state = DragStates[pointer];
  switch (event.type) {
    case YInputEvent::kLeftDown:
      return OnLeftDown(*editor, event, pointer, at) != 0;
    case YInputEvent::kLeftUp:
      return OnLeftUp(*editor, event, pointer) != 0;
    case YInputEvent::kRightDown:
      state.Reset(0, 0);
      // A plain right press is left unclaimed; its release opens the menu. With Control held the
      // press starts an erase stroke instead.
      if (!Holds(event, YInputEvent::kControl) || !mapped) return false;
      // OnMove continues the stroke from this column. Passing at.x as the last column as well
      // tells the stroke that no distance has been covered yet.
      state.lastX = at.x, state.lastY = at.y;
      EraseStroke(*editor, pointer, at.x, at.y, at.x);
      return true;
    case YInputEvent::kRightUp:
      return OnRightUp(*editor, event, pointer, at) != 0;
    case YInputEvent::kMiddleDown:
      if (!mapped) return false;
      state.lastX = at.x, state.lastY = at.y;
      DrawStroke(*editor, pointer, at.x, at.y, at.x);
      return true;
    case YInputEvent::kMiddleUp:
      return FinishIdle(pointer) != 0;
    case YInputEvent::kLeftDoubleClick:
      return OnDoubleClick(*editor, pointer, at) != 0;
    case YInputEvent::kMouseMove:
      return OnMove(*editor, event, pointer, at) != 0;
    case YInputEvent::kWheel:
      return OnWheel(*editor, event, pointer, at) != 0;
    case YInputEvent::kKeyUp:
      return OnKeyUp(*editor, event) != 0;
    case YInputEvent::kFocusLost:
      // Ends the drags of all pointers, since their releases may never arrive. Reset clears
      // modified too, so a later release has no pending change to report.
      for (DragState& each : DragStates) each.Reset(0, 0);
      editor->Invalidate();
      return false;
    default:
      return false;
  }
}

// Ends a press that has no active drag, such as a pencil or eraser stroke. A change still pending
// is reported once; without one the release stays unclaimed. The flag is cleared before the report
// goes out.
std::int32_t YGraphEditor::GraphView::FinishIdle(std::int32_t pointer) {
  DragState& state = DragStates[pointer];
  if (!state.modified) return 0;
  state.modified = false;
  NotifyChanged();
  return 1;
}

// Picks what the following moves will drag, by priority: point, curvature handle, smoothing
// handle, segment, and a rubber band when nothing else fits. Only the choice is stored in the
// DragState; apart from a pencil stroke, the press changes no point's position or shape.
std::int32_t YGraphEditor::GraphView::OnLeftDown(YGraphEditor& editor, const YInputEvent& event, std::int32_t pointer,
                                                 YPoint at) {
  DragState& state = DragStates[pointer];
  state.Reset(at.x, at.y);
  const YSize size = editor.GetSize();
  // The state was reset before this test, so a press outside the control or without a mapping also
  // ends whatever the pointer dragged before.
  if (at.x < 0 || at.y < 0 || at.x >= size.width || at.y >= size.height || !mapped) return 0;
  if (Holds(event, YInputEvent::kControl) || envelope->DrawingMode) {
    DrawStroke(editor, pointer, at.x, at.y, at.x);
    return 1;
  }
  // Slot 0 counts as the mouse and higher slots as fingers, which get the larger hit radii.
  const bool touch = pointer > 0;
  const std::int32_t point = HitPoint(editor, touch, at.x, at.y);
  YLocker locker(envelope->Lock);
  // A point that is locked or fixed on both axes does not swallow the press: the tests go on, so a
  // handle or segment under it can still be taken.
  if (point >= 0 && !envelope->GetPoint(point).HasFixedXY() && !IsLocked(envelope->GetPoint(point))) {
    state.index = point;
    // Pressing a member of a selection of two or more keeps the selection and moves it as a whole.
    // Pressing any other point drops the selection and moves that point alone.
    if (envelope->GetPoint(point).HasAnyFlag(YControlPoint::Selected) && CountSelected() >= 2) {
      state.kind = MoveSelection;
    } else {
      state.kind = MovePoint;
      ClearSelection();
    }
    return 1;
  }
  const std::int32_t circle = HitCurvature(editor, touch, at.x, at.y);
  // The index is that of the segment's left point, which stores the curvature of the stretch up to
  // the next point.
  if (circle >= 0 && !IsLocked(envelope->GetPoint(circle))) {
    state.index = circle, state.kind = CurvatureDrag;
    return 1;
  }
  bool left = false;
  const std::int32_t smooth = HitSmoothing(editor, touch, at.x, at.y, left);
  if (smooth >= 0 && !IsLocked(envelope->GetPoint(smooth))) {
    state.index = smooth, state.kind = left ? SmoothLeft : SmoothRight;
    return 1;
  }
  const std::int32_t segment = HitSegment(editor, touch, at.x, at.y);
  // A segment drag moves both ends, so neither may be locked. The hit index is the left end, the
  // right one follows it.
  if (segment >= 0 && !IsLocked(envelope->GetPoint(segment)) && !IsLocked(envelope->GetPoint(segment + 1))) {
    state.index = segment, state.kind = SegmentDrag;
    return 1;
  }
  // Index 0 names no point here; it merely makes IsActive() true. The corners are kept in envelope
  // units, not pixels, so the band stays on the same data if the mapping changes during the drag.
  state.index = 0, state.kind = RubberBand;
  RubberBandRect[0] = RubberBandRect[2] = PixelToX(editor, at.x, false);
  RubberBandRect[1] = RubberBandRect[3] = PixelToY(editor, at.y, false);
  if (!Holds(event, YInputEvent::kShift)) ClearSelection();
  editor.Invalidate();
  return 1;
}

std::int32_t YGraphEditor::GraphView::OnLeftUp(YGraphEditor& editor, const YInputEvent& event, std::int32_t pointer) {
  DragState& state = DragStates[pointer];
  // Strokes keep the index at -1, so their release lands here and only reports what is pending.
  if (!state.IsActive()) return FinishIdle(pointer);
  state.index = -1;
  state.endless = false;
  if (state.kind == RubberBand) {
    YLocker locker(envelope->Lock);
    // Shift is looked at again on release, and its state now decides whether the band adds to the
    // selection or replaces it.
    if (!Holds(event, YInputEvent::kShift)) ClearSelection();
    // The band may have been pulled left or down, so its corners are put in order before the
    // comparison. A press without movement leaves a band of no size, which selects just a point at
    // that very spot.
    const double x1 = std::min(RubberBandRect[0], RubberBandRect[2]), x2 = std::max(RubberBandRect[0], RubberBandRect[2]);
    const double y1 = std::min(RubberBandRect[1], RubberBandRect[3]), y2 = std::max(RubberBandRect[1], RubberBandRect[3]);
    for (YControlPoint* point : envelope->Points) {
      if (x1 <= point->X + kSelectionSlack && point->X <= x2 + kSelectionSlack && y1 <= point->Y + kSelectionSlack &&
          point->Y <= y2 + kSelectionSlack) {
        point->Flags |= YControlPoint::Selected;
      }
    }
  }
  editor.Invalidate();
  // Comes after the block above has released the lock, as NotifyChanged requires. Selecting alone
  // does not set modified and so is not reported as a change.
  if (state.modified) {
    state.modified = false;
    NotifyChanged();
  }
  return 1;
}

std::int32_t YGraphEditor::GraphView::OnRightUp(YGraphEditor& editor, const YInputEvent& event, std::int32_t pointer,
                                                YPoint at) {
  // With Control or Shift held the release belongs to an erase stroke and must not open the menu.
  if (Holds(event, YInputEvent::kControl | YInputEvent::kShift)) return FinishIdle(pointer);
  std::vector<std::int32_t> targets;
  bool context = true;
  const bool touch = pointer > 0;
  // In drawing mode handles are not looked for, and without a mapping pixels mean nothing; the
  // menu then works on the selection, or on all points if there is none.
  if (envelope->DrawingMode || !mapped) {
    YLocker locker = YLocker::Shared(envelope->Lock);
    CollectTargets(targets);
  } else {
    const std::int32_t point = HitPoint(editor, touch, at.x, at.y);
    YLocker locker = YLocker::Shared(envelope->Lock);
    bool left = false;
    std::int32_t hit = -1;
    if (point >= 0) {
      context = false;
      // A hit on one of several selected points stands for the whole selection, a hit on any other
      // point for that point only.
      if (envelope->GetPoint(point).HasAnyFlag(YControlPoint::Selected) && CountSelected() > 1) {
        CollectTargets(targets);
      } else {
        targets.push_back(point);
      }
    } else if ((hit = HitCurvature(editor, touch, at.x, at.y)) >= 0) {
      targets.push_back(hit);
    } else if ((hit = HitSmoothing(editor, touch, at.x, at.y, left)) >= 0) {
      targets.push_back(hit);
    } else if ((hit = HitSegment(editor, touch, at.x, at.y)) >= 0) {
      // A segment has no entry of its own in the target list, so the menu gets the points at both
      // its ends.
      targets = {hit, hit + 1};
    } else {
      CollectTargets(targets);
    }
  }
  // The lock is released at the end of either branch, so it is not held while the menu or the
  // OnShowMenu handler runs.
  ShowMenu(editor, at, targets, context);
  return 1;
}

// Tries in turn to remove the point under the pointer, to straighten a curvature, to clear a
// smoothing, and finally inserts a new point on the curve.
std::int32_t YGraphEditor::GraphView::OnDoubleClick(YGraphEditor& editor, std::int32_t pointer, YPoint at) {
  const YSize size = editor.GetSize();
  if (at.x < 0 || at.y < 0 || at.x >= size.width || at.y >= size.height || !mapped) return 0;
  // Zero also comes back when the point is frozen or the envelope is down to MinPoints; the double
  // click then goes on to the steps below.
  if (RemovePointAt(editor, pointer, at.x, at.y) != 0) {
    // The change is reported right here, so the flag is cleared to keep the coming button release
    // from reporting it again.
    DragStates[pointer].modified = false;
    NotifyChanged();
    return 1;
  }
  const bool touch = pointer > 0;
  std::int32_t changed = -1;
  {
    YLocker locker(envelope->Lock);
    bool left = false;
    const std::int32_t circle = HitCurvature(editor, touch, at.x, at.y);
    if (circle >= 0 && !IsLocked(envelope->GetPoint(circle))) {
      YControlPoint& p = envelope->GetPoint(circle);
      p.CurvatureX = p.Curvature = 0.0;
      changed = circle;
    } else {
      const std::int32_t smooth = HitSmoothing(editor, touch, at.x, at.y, left);
      if (smooth >= 0 && !IsLocked(envelope->GetPoint(smooth))) {
        YControlPoint& p = envelope->GetPoint(smooth);
        p.SmoothX1 = p.SmoothX2 = 0.0;
        changed = smooth;
      }
    }
    if (changed >= 0) {
      envelope->BumpChangeStamp();
    } else {
      ClearSelection();
    }
  }
  if (changed >= 0) {
    editor.Invalidate();
    // The index was noted under the lock, the report is sent after it: listeners must not be
    // called while the envelope is held exclusively.
    NotifyPointChanged(changed);
    return 1;
  }
  // Direction 0 means the pointer did not arrive from either side, so no neighbour on a straight
  // line is pruned.
  InsertPoint(editor, pointer, at.x, at.y, 0, true);
  return 1;
}

std::int32_t YGraphEditor::GraphView::OnMove(YGraphEditor& editor, const YInputEvent& event, std::int32_t pointer,
                                             YPoint at) {
  editor.Invalidate();
  DragState& state = DragStates[pointer];
  if (!mapped) return 0;
  // Without an active drag, a held button means a stroke. The middle button draws unconditionally,
  // the left one needs Control or drawing mode, the right one erases with Control.
  if (!state.IsActive()) {
    if (Holds(event, YInputEvent::kMiddleButton)) {
      DrawStroke(editor, pointer, at.x, at.y, state.lastX);
    } else if (Holds(event, YInputEvent::kLeftButton)) {
      if (!envelope->DrawingMode && !Holds(event, YInputEvent::kControl)) return 0;
      DrawStroke(editor, pointer, at.x, at.y, state.lastX);
    } else if (Holds(event, YInputEvent::kRightButton) && Holds(event, YInputEvent::kControl)) {
      EraseStroke(editor, pointer, at.x, at.y, state.lastX);
    } else {
      return 0;
    }
    // Updated after the stroke, which needs the previous column to cover the gap between two move
    // events.
    state.lastX = at.x, state.lastY = at.y;
    return 1;
  }
  // Set anew by the drag handler on each move, so fine mode can be entered and left in the middle
  // of a drag.
  state.endless = false;
  switch (state.kind) {
    case RubberBand:
      RubberBandRect[2] = PixelToX(editor, at.x, false);
      RubberBandRect[3] = PixelToY(editor, at.y, false);
      break;
    case MovePoint:
    case MoveSelection:
      DragPoints(editor, state, event, at);
      break;
    case CurvatureDrag:
      DragCurvature(editor, state, event, at);
      break;
    case SegmentDrag:
      DragSegment(editor, state, event, at);
      break;
    default:
      DragSmoothing(editor, state, at);
      break;
  }
  // In an endless drag the cursor is put back to where it was after each step, so the travel is
  // not limited by the screen edge and each event yields just its own small delta. A move that
  // arrives exactly at that spot triggers no further repositioning.
  if (state.endless && (at.x != state.lastX || at.y != state.lastY)) {
    YPoint back{state.lastX, state.lastY};
    editor.SetCursorPosition(back);
    state.lastX = back.x, state.lastY = back.y;
  } else if (!state.endless) {
    state.lastX = at.x, state.lastY = at.y;
  }
  return 1;
}

// Moves the dragged point, or the selection with it. Fine mode adds a scaled pointer delta;
// otherwise the dragged point goes to the pointer and the other selected points follow by the same
// distance.
void YGraphEditor::GraphView::DragPoints(YGraphEditor& editor, DragState& state, const YInputEvent& event, YPoint at) {
  {
    YLocker locker(envelope->Lock);
    if (state.index >= envelope->GetCount()) return;
    YControlPoint* dragged = &envelope->GetPoint(state.index);
    if (dragged->HasFixedXY() || IsLocked(*dragged)) return;
    const bool selection = state.kind == MoveSelection;
    // Locked points are left out, and a fixed axis stays put while the other one still moves.
    // Members are not limited one by one here; ClampAndSort below deals with those pushed past the
    // envelope's bounds.
    const auto moveAll = [&](double dx, double dy) {
      for (YControlPoint* point : envelope->Points) {
        const bool member =
            selection ? point->HasAnyFlag(YControlPoint::Selected) || point == dragged : point == dragged;
        if (!member || IsLocked(*point)) continue;
        if (dx != 0.0 && !point->HasAnyFlag(YControlPoint::FixedX)) point->X += dx;
        if (dy != 0.0 && !point->HasAnyFlag(YControlPoint::FixedY)) point->Y += dy;
      }
    };
    const bool lockX = dragged->HasAnyFlag(YControlPoint::FixedX), lockY = dragged->HasAnyFlag(YControlPoint::FixedY);
    if (Fine(event)) {
      state.endless = true;
      const VisibleRange v = GetVisibleRange(editor);
      // Only the dragged point limits the step: at 0.9 with a maximum of 1, a step of 0.3 shrinks
      // to 0.1 for the whole selection. In Y the difference is reversed because pixels grow
      // downwards.
      const double dx = lockX ? 0.0 : Limited(dragged->X, (at.x - state.lastX) * kFineStep * (v.xMax - v.xMin),
                                              envelope->MinX, envelope->MaxX);
      const double dy = lockY ? 0.0 : Limited(dragged->Y, (state.lastY - at.y) * kFineStep * (v.yMax - v.yMin),
                                              envelope->MinY, envelope->MaxY);
      moveAll(dx, dy);
    } else {
      const bool alt = Holds(event, YInputEvent::kAlt);
      // Alt snaps to the grid even where the envelope itself does not ask for it.
      const double tx = std::clamp(PixelToX(editor, at.x, alt || envelope->SnapToGridX), envelope->MinX, envelope->MaxX);
      const double ty = std::clamp(PixelToY(editor, at.y, alt || envelope->SnapToGridY), envelope->MinY, envelope->MaxY);
      if (selection) {
        moveAll(lockX ? 0.0 : tx - dragged->X, lockY ? 0.0 : ty - dragged->Y);
      } else {
        // std::clamp passes NaN through, so a coordinate is taken over only if it is finite.
        if (!lockX && std::isfinite(tx)) dragged->X = tx;
        if (!lockY && std::isfinite(ty)) dragged->Y = ty;
      }
    }
    envelope->ClampAndSort();
    envelope->BumpChangeStamp();
    // Sorting may have moved the point past a neighbour. The pointer still names the same point,
    // but the index must be looked up again or the next move would drag another one.
    for (std::int32_t i = 0; i < envelope->GetCount(); ++i) {
      if (&envelope->GetPoint(i) == dragged) state.index = i;
    }
  }
  ReportDrag(state);
}

void YGraphEditor::GraphView::DragCurvature(YGraphEditor& editor, DragState& state, const YInputEvent& event,
                                            YPoint at) {
  {
    YLocker locker(envelope->Lock);
    if (state.index + 1 >= envelope->GetCount()) return;
    YControlPoint& p = envelope->GetPoint(state.index);
    const YControlPoint& q = envelope->GetPoint(state.index + 1);
    const std::uint8_t f = TypeFlags(p.Type);
    const double d = state.lastY - at.y;
    const double s = p.Y >= q.Y ? 1.0 : -1.0;
    const bool fine = Fine(event);
    // These cases add pointer travel to the old curvature; the branch below instead places the
    // handle at the pointer. Only fine mode is endless, so the coarser relative drag ends at the
    // screen edge.
    if (fine || (f & ControlPointTypeInfo::HandleOnCurve) != 0) {
      state.endless = fine;
      const double step = fine ? kFineCurvature : kRelativeCurvature;
      if ((f & ControlPointTypeInfo::UsesCurvatureX) != 0) p.CurvatureX += (state.lastX - at.x) * step;
      if ((f & ControlPointTypeInfo::UsesCurvature) != 0) p.Curvature += s * d * step;
    } else {
      const double u = PixelToX(editor, at.x, false), v = PixelToY(editor, at.y, false);
      // Maps the position between the two points onto -1 .. 1, the middle giving 0. With p.X = 2,
      // q.X = 6 and the pointer at 5 the result is 3 * 2 / 4 - 1 = 0.5. A segment without extent
      // on an axis keeps its old value, as the division would be by zero.
      if ((f & ControlPointTypeInfo::UsesCurvatureX) != 0 && q.X != p.X) p.CurvatureX = (u - p.X) * 2.0 / (q.X - p.X) - 1.0;
      if ((f & ControlPointTypeInfo::UsesCurvature) != 0 && q.Y != p.Y) p.Curvature = (v - p.Y) * 2.0 / (q.Y - p.Y) - 1.0;
    }
    // Anything not finite falls back to 0, the straight setting a double click also restores,
    // because clamping would not remove a NaN.
    p.CurvatureX = std::isfinite(p.CurvatureX) ? std::clamp(p.CurvatureX, -1.0, 1.0) : 0.0;
    p.Curvature = std::isfinite(p.Curvature) ? std::clamp(p.Curvature, -1.0, 1.0) : 0.0;
    ShareWithOtherSelected(p, [&p](YControlPoint& other) {
      other.CurvatureX = p.CurvatureX;
      other.Curvature = p.Curvature;
    });
    envelope->BumpChangeStamp();
  }
  ReportDrag(state);
}

// Shifts both ends of a segment in Y by one common amount, which keeps its slope unless an end is
// fixed, locked or clamped.
void YGraphEditor::GraphView::DragSegment(YGraphEditor& editor, DragState& state, const YInputEvent& event, YPoint at) {
  {
    YLocker locker(envelope->Lock);
    if (state.index + 1 >= envelope->GetCount()) return;
    double t = 0.0;
    // Control alone selects the fine drag here; unlike the point and curvature drags, Shift has no
    // effect.
    if (Holds(event, YInputEvent::kControl)) {
      state.endless = true;
      const VisibleRange v = GetVisibleRange(editor);
      t = (state.lastY - at.y) * kFineStep * (v.yMax - v.yMin);
    } else {
      // The previous move changed the envelope, so the curve must be brought up to date before it
      // is read. The shift is then the distance from the curve to the pointer: pointer at 0.7,
      // curve at 0.5, both ends rise by 0.2.
      RefreshCurve();
      t = PixelToY(editor, at.y, envelope->SnapToGridY) - curve.GetValue(PixelToX(editor, at.x, envelope->SnapToGridX));
    }
    if (!std::isfinite(t)) return;
    for (const std::int32_t end : {state.index, state.index + 1}) {
      YControlPoint& point = envelope->GetPoint(end);
      // An end that may not move in Y is skipped while the other one still follows, so the segment
      // then tilts.
      if (!point.HasAnyFlag(YControlPoint::FixedY | YControlPoint::Locked)) point.Y += t;
    }
    envelope->ClampAndSort();
    envelope->BumpChangeStamp();
  }
  ReportDrag(state);
}

void YGraphEditor::GraphView::DragSmoothing(YGraphEditor& editor, DragState& state, YPoint at) {
  {
    YLocker locker(envelope->Lock);
    // With fewer than two points there is no neighbour for a smoothing range to reach towards.
    if (state.index >= envelope->GetCount() || envelope->GetCount() < 2) return;
    YControlPoint& p = envelope->GetPoint(state.index);
    const SmoothingBounds bounds = GetSmoothingBounds(*envelope, state.index);
    const double bound = state.kind == SmoothLeft ? bounds.left : bounds.right;
    const double u = PixelToX(editor, at.x, false);
    // Width as a share of the way from the point to its bound. With the point at 4, the left bound
    // at 2 and the pointer at 3 it is -1 / -2 = 0.5. The signs cancel, so one formula serves both
    // sides, and dragging past the point gives a negative share that is clamped to 0.
    double w = (u - p.X) / (bound - p.X);
    // A bound at the point itself divides by zero; the result is not finite and becomes width 0.
    w = std::isfinite(w) ? std::clamp(w, 0.0, 1.0) : 0.0;
    // With LockSides set, either handle drives both widths.
    const bool sides = p.HasAnyFlag(YControlPoint::LockSides);
    if (state.kind == SmoothLeft || sides) p.SmoothX1 = w;
    if (state.kind == SmoothRight || sides) p.SmoothX2 = w;
    ShareWithOtherSelected(p, [&p](YControlPoint& other) {
      other.SmoothX1 = p.SmoothX1;
      other.SmoothX2 = p.SmoothX2;
    });
    envelope->BumpChangeStamp();
  }
  ReportDrag(state);
}

std::int32_t YGraphEditor::GraphView::OnWheel(YGraphEditor& editor, const YInputEvent& event, std::int32_t pointer,
                                              YPoint at) {
  // A turn with a modifier key held, or in drawing mode, is left unclaimed for others to use.
  if (Holds(event, YInputEvent::kModifierKeys) || envelope->DrawingMode || event.wheelDelta == 0) return 0;
  bool left = false;
  const std::int32_t hit = HitSmoothing(editor, pointer > 0, at.x, at.y, left);
  if (hit < 0) return 0;
  const double amount = YInputEvent::WheelNotches(event.wheelDelta) * kWheelAmount;
  std::int32_t reported = hit;
  {
    YLocker locker(envelope->Lock);
    // Turning over a selected point changes the whole selection; over an unselected one it changes
    // that point alone.
    const bool selection = envelope->GetPoint(hit).HasAnyFlag(YControlPoint::Selected);
    for (std::int32_t i = 0; i < envelope->GetCount(); ++i) {
      YControlPoint& point = envelope->GetPoint(i);
      if (selection ? !point.HasAnyFlag(YControlPoint::Selected) : i != hit) continue;
      // The amount is added to each point's own width, so differences within a selection remain
      // until a point reaches 0 or 1. Locked sides take the new left width for the right one.
      point.SmoothX1 = std::clamp(point.SmoothX1 + amount, 0.0, 1.0);
      point.SmoothX2 =
          point.HasAnyFlag(YControlPoint::LockSides) ? point.SmoothX1 : std::clamp(point.SmoothX2 + amount, 0.0, 1.0);
    }
    // With two or more points selected the report carries -1 in place of a single index.
    if (CountSelected() >= 2) reported = -1;
    envelope->BumpChangeStamp();
  }
  NotifyPointChanged(reported);
  editor.Invalidate();
  return 1;
}

std::int32_t YGraphEditor::GraphView::OnKeyUp(YGraphEditor& editor, const YInputEvent& event) {
  // Key records need not carry the modifiers: the window system knows what is held.
  const std::uint8_t held = event.modifiers | editor.GetKeyModifiers();
  const bool selectAll = event.key == virtual_keys::kA && (held & YInputEvent::kControl) != 0;
  if (!selectAll && event.key != virtual_keys::kDelete) return 0;
  bool deleted = false;
  {
    YLocker locker(envelope->Lock);
    if (selectAll) {
      envelope->SelectAll();
    } else if (CountSelected() > 0) {
      // Locked points stay as well as pinned ones, as under the pencil and the eraser.
      for (std::int32_t i = envelope->GetCount() - 1; i >= 0; --i) {
        const YControlPoint& point = envelope->GetPoint(i);
        if (point.HasAnyFlag(YControlPoint::Selected) && !Frozen(point)) envelope->RemovePoint(i, false, false);
      }
      // Called once after the loop rather than per removed point. The loop runs backwards so that
      // a removal does not shift the indices still to be visited.
      envelope->Update();
      deleted = true;
    }
  }
  editor.Invalidate();
  if (deleted) NotifyChanged();
  return 1;
}

// Removes the point under the pointer and returns 1, or 0 if none was hit, the point is frozen or
// MinPoints is reached. The caller decides what a 0 leads to.
std::int32_t YGraphEditor::GraphView::RemovePointAt(YGraphEditor& editor, std::int32_t pointer, std::int32_t px,
                                                    std::int32_t py) {
  if (envelope == nullptr || envelope->GetCount() <= MinPoints) return 0;
  bool removed = false;
  {
    YLocker locker(envelope->Lock);
    const std::int32_t hit = HitPoint(editor, pointer > 0, px, py);
    if (hit >= 0 && !Frozen(envelope->GetPoint(hit))) {
      envelope->RemovePoint(hit, false, true);
      envelope->Update();
      removed = true;
    }
  }
  if (!removed) return 0;
  ReportDrag(DragStates[pointer]);
  editor.Invalidate();
  return 1;
}

// One step of the pencil: clears or re-levels the points in the columns passed since the last
// event, then inserts a point at the pointer if none of them stayed.
void YGraphEditor::GraphView::DrawStroke(YGraphEditor& editor, std::int32_t pointer, std::int32_t px, std::int32_t py,
                                         std::int32_t lastX) {
  if (envelope == nullptr || !mapped) return;
  const std::int32_t r = Scale(editor, 3, false);
  // The last column is left out so that the point just drawn there survives. With r = 3, moving
  // from 10 to 20 covers 11 .. 23; a first press at 20 covers 17 .. 23. 64 bits leave room for
  // far-off columns at high zoom.
  std::int64_t lo = px > lastX ? std::int64_t{lastX} + 1 : std::int64_t{px} - r;
  std::int64_t hi = px < lastX ? std::int64_t{lastX} - 1 : std::int64_t{px} + r;
  bool met = false;
  bool insert = false;
  {
    YLocker locker(envelope->Lock);
    // Converting a double that is not finite or too large to an integer is undefined, so such
    // positions yield the fallback. The cast cuts off the fraction.
    const auto pixelOf = [this](double x, std::int64_t fallback) {
      const double p = XToPixel(x);
      return std::isfinite(p) && std::fabs(p) < 1e15 ? static_cast<std::int64_t>(p) : fallback;
    };
    // Points on a snapping envelope sit at grid values, so the range is stretched to the grid
    // columns at its ends, plus one pixel for the fraction lost in the cast.
    if (envelope->SnapToGridX) {
      lo = pixelOf(PixelToX(editor, double(lo), true), lo) - 1;
      hi = pixelOf(PixelToX(editor, double(hi), true), hi) + 1;
    }
    const auto rounded = [this](double x, std::int64_t fallback) {
      const double p = std::floor(XToPixel(x) + 0.5);
      return std::isfinite(p) && std::fabs(p) < 1e15 ? static_cast<std::int64_t>(p) : fallback;
    };
    // Keeps the sweep within the envelope's extent; an end that cannot be mapped leaves the range
    // as it was.
    lo = std::max(lo, rounded(envelope->MinX, lo));
    hi = std::min(hi, rounded(envelope->MaxX, hi));
    const double y = PixelToY(editor, py, envelope->SnapToGridY);
    for (std::int32_t i = 0; i < envelope->GetCount();) {
      YControlPoint& point = envelope->GetPoint(i);
      // The fallback lies just left of the range, so a point that cannot be mapped is passed over.
      const std::int64_t column = pixelOf(point.X, lo - 1);
      if (column < lo || column > hi) {
        ++i;
        continue;
      }
      // Without a grid the stroke replaces the points it crosses. The index stays, because the
      // next point moves into the freed slot.
      if (!envelope->SnapToGridX && !Frozen(point)) {
        envelope->RemovePoint(i, false, true);
        continue;
      }
      if (!point.HasAnyFlag(YControlPoint::FixedY) && std::isfinite(y)) point.Y = y;
      // A point that stays stands in for the new one, so none is inserted beside it.
      met = true;
      ++i;
    }
    envelope->Update();
    for (std::int32_t i = 1; i < envelope->GetCount();) {
      const YControlPoint& previous = envelope->GetPoint(i - 1);
      const YControlPoint& point = envelope->GetPoint(i);
      // Removes a point that coincides with its predecessor on both axes; a vertical step, equal
      // in X only, is kept.
      if (std::fabs(point.X - previous.X) < kDuplicate && std::fabs(point.Y - previous.Y) < kDuplicate) {
        envelope->RemovePoint(i, false, true);
      } else {
        ++i;
      }
    }
    insert = !met && envelope->GetCount() < MaxPoints;
  }
  if (insert) {
    InsertPoint(editor, pointer, px, py, lastX - px, false);
    // InsertPoint leaves the new point as the one being dragged. Dropping the index sends the next
    // move back to the stroke branch of OnMove instead of moving this point along.
    DragStates[pointer].index = -1;
  } else {
    ReportDrag(DragStates[pointer]);
  }
  editor.Invalidate();
}

// Removes the points in the columns passed since the last event, whatever their height, which is
// why the Y position is unused.
void YGraphEditor::GraphView::EraseStroke(YGraphEditor& editor, std::int32_t pointer, std::int32_t px, std::int32_t,
                                          std::int32_t lastX) {
  if (envelope == nullptr || !mapped) return;
  const std::int32_t r = Scale(editor, 3, false);
  const std::int64_t lo = px > lastX ? std::int64_t{lastX} + 1 : px < lastX ? std::int64_t{px} - r : std::int64_t{px};
  const std::int64_t hi = px < lastX ? std::int64_t{lastX} - 1 : std::int64_t{px} + r;
  bool removed = false;
  {
    YLocker locker(envelope->Lock);
    for (std::int32_t i = 0; i < envelope->GetCount();) {
      const YControlPoint& point = envelope->GetPoint(i);
      const double p = XToPixel(point.X);
      // Range and finiteness are tested before the casts, which would otherwise be undefined for
      // such values.
      const bool inside = std::isfinite(p) && std::fabs(p) < 1e15 && static_cast<std::int64_t>(p) >= lo &&
                          static_cast<std::int64_t>(p) <= hi;
      if (inside && !Frozen(point)) {
        envelope->RemovePoint(i, false, true);
        removed = true;
      } else {
        ++i;
      }
    }
    if (removed) envelope->Update();
  }
  // A stroke over empty columns or frozen points changes nothing and so reports nothing.
  if (removed) ReportDrag(DragStates[pointer]);
  editor.Invalidate();
}
