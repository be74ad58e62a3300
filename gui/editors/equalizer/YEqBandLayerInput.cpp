// The band layer's editing: presses, releases, double clicks, the three drags, the rubber band,
// the wheel and the cursor. Every step that changes bands holds the band lock exclusively and
// raises its events only after releasing it.
#include <algorithm>
#include <cmath>
#include <vector>

#include "dsp/filters/BandWidth.h"
#include "foundation/threads/YLocker.h"
#include "gui/editors/equalizer/YEqBandLayer.h"
#include "gui/editors/graph/YGraphEditor.h"
#include "gui/windows/CursorKinds.h"
#include "gui/windows/YInputEvent.h"

namespace {

// The share of the full range that one pixel is worth in a Ctrl drag; a wheel notch with Ctrl
// changes the width by the same amount.
constexpr double kFineStep = 0.0005;
// The coarse step for widths and dynamic gain, both handled as 0 to 1: 200 pixels cover the whole
// range, against 2000 with the fine step.
constexpr double kHandleStep = 0.005;

bool Held(std::uint8_t modifiers, std::uint8_t key) { return (modifiers & key) != 0; }

// All four edges count as inside, the right and bottom ones included.
bool Inside(const YRect& rect, YPoint point) {
  return rect.left <= point.x && point.x <= rect.right && rect.top <= point.y && point.y <= rect.bottom;
}

double Clamp01(double value) { return std::clamp(value, 0.0, 1.0); }

}  // namespace

// Picks the state of the event's pointer, converts the position to control pixels and hands over
// to the step for the event type. The press fills the state, the moves act on it and the left
// release reports and clears it.
bool YEqBandLayer::OnEvent(YDisplayElementOwner& owner, const YInputEvent& event) {
  auto* graph = dynamic_cast<YGraphEditor*>(&owner);
  // Pointer numbers come from the window system's touch handling: only 0 … 15 have a state.
  if (graph == nullptr || event.touchSlot < 0 || event.touchSlot >= kPointerCount) return false;
  PointerState& pointer = Pointers[event.touchSlot];
  const YPoint origin = owner.GetOrigin();
  const YPoint mouse{event.x - origin.x, event.y - origin.y};
  const bool inside = Inside(graph->GetClientRect(), mouse);
  // The hit tests read this member, so it has to follow the current scale before any of them runs.
  ScaledPointRadius = owner.ScaleX(PointRadius);
  switch (event.type) {
    case YInputEvent::kLeftDown:
      pointer.Reset();
      return inside && OnLeftDown(*graph, pointer, mouse, event);
    case YInputEvent::kRightDown: {
      pointer.Reset();
      RightClickBand = -1;
      if (!inside) return false;
      // The point is tried before its handles, since their areas overlap it. The band found is
      // kept so that the release can check that it is still over the same one.
      std::int32_t hit = HitBand(mouse);
      if (hit < 0) hit = HitWidthHandle(mouse, &pointer);
      if (hit < 0) hit = HitDynamicGainHandle(mouse, &pointer);
      RightClickBand = hit;
      return hit >= 0;
    }
    case YInputEvent::kLeftUp: {
      bool used = false;
      if (pointer.IsDragging()) {
        Invalidate(owner);
        used = true;
      }
      // The edited index and the changed set are copied first, so a handler that alters either
      // does not affect which bands are still to be reported.
      const std::int32_t edited = EditedBandIndex != nullptr ? *EditedBandIndex : -1;
      const std::bitset<kTrackedBands> changed = pointer.changed;
      for (std::int32_t i = 0; i < kTrackedBands; ++i) {
        // The edited band is reported even if no move marked it: with 2 and 5 changed and 3
        // edited, the events go out for 2, 3 and 5, in that order.
        if (!changed.test(static_cast<std::size_t>(i)) && i != edited) continue;
        Raise(OnBandChanged, i);
        used = true;
      }
      // Cleared only after the events, so handlers still find the edited band and the listen flag
      // as they were during the drag.
      if (EditedBandIndex != nullptr) *EditedBandIndex = -1;
      if (ListenFlag != nullptr) *ListenFlag = 0;
      pointer.Reset();
      return used;
    }
    case YInputEvent::kRightUp:
      if (!inside || RightClickBand < 0) return false;
      return OnRightUp(*graph, pointer, mouse);
    case YInputEvent::kLeftDoubleClick:
      pointer.Reset();
      return inside && OnDoubleClick(*graph, pointer, mouse);
    case YInputEvent::kMouseMove:
      return OnMove(*graph, pointer, mouse, event);
    case YInputEvent::kWheel:
      return OnWheel(*graph, pointer, mouse, event) && inside;
    case YInputEvent::kFocusLost:
      // Ends the drags of all pointers, not just that of the event's own.
      for (PointerState& state : Pointers) state.Reset();
      return false;
    default:
      return false;
  }
}

void YEqBandLayer::Invalidate(YDisplayElementOwner& owner) { owner.Invalidate(); }

// Tries the point, then the width handle, then the dynamic-gain handle; a press that hits none of
// them clears the selection and may start the rubber band.
bool YEqBandLayer::OnLeftDown(YGraphEditor& graph, PointerState& pointer, YPoint mouse, const YInputEvent& event) {
  const std::int32_t band = HitBand(mouse);
  if (band >= 0) {
    if (EditedBandIndex != nullptr) *EditedBandIndex = band;
    pointer.draggedBand = band;
    // Drags work with the distance from the previous position, so it has to start at the press.
    pointer.previous = mouse;
    bool madeOnly = false;
    {
      YLocker locker(DataLock);
      bool& selected = *bandAccess->GetBandFields(band).Selected;
      // Shift toggles the band within the selection. Without it an unselected band becomes the
      // only one, while a selected band leaves the selection alone, so a group can be dragged by
      // any of its points.
      if (Held(event.modifiers, YInputEvent::kShift)) {
        selected = !selected;
      } else if (!selected) {
        SelectOnly(band);
        madeOnly = true;
      }
    }
    // The click is queued, while the events after it run their handlers at once. The change event
    // goes out on the press already, before any movement.
    Post(OnBandClicked, band);
    Raise(OnBandChanged, band);
    RaiseDrag(OnBandDragStarted, band, event);
    // Raised only when this press replaced the selection, not when Shift toggled it.
    if (madeOnly) Raise(OnBandSelected, band);
    graph.Invalidate();
    return true;
  }
  // Passing the pointer lets the hit test record the handle side that the drag will need.
  const std::int32_t width = HitWidthHandle(mouse, &pointer);
  if (width >= 0) {
    StartHandleDrag(graph, pointer, &PointerState::widthHandleBand, width, mouse, OnWidthDragStarted, event);
    return true;
  }
  const std::int32_t dynamic = HitDynamicGainHandle(mouse, &pointer);
  if (dynamic >= 0) {
    StartHandleDrag(graph, pointer, &PointerState::dynamicHandleBand, dynamic, mouse, OnDynamicGainDragStarted, event);
    return true;
  }
  bool anyEnabled = false;
  for (std::int32_t i = 0; i < bandAccess->GetBandCount(); ++i) {
    const YEqBandFields fields = bandAccess->GetBandFields(i);
    *fields.Selected = false;
    // The rubber band selects enabled bands only, so without one there is no point in starting it.
    anyEnabled = anyEnabled || *fields.Enabled;
  }
  const std::uint8_t keys = YInputEvent::kControl | YInputEvent::kAlt | YInputEvent::kShift;
  double x = 0.0, y = 0.0;
  if ((BehaviourFlags & kRubberBandSelection) != 0 && (event.modifiers & keys) == 0 && anyEnabled &&
      PixelToValue(mouse, x, y)) {
    pointer.rubberBand = true;
    // The first pair is the fixed corner, the second follows the mouse. Both are in value units
    // rather than pixels, so they compare directly with the bands' X and Y.
    RubberBand[0] = RubberBand[2] = x;
    RubberBand[1] = RubberBand[3] = y;
  }
  graph.Invalidate();
  // False even if the rubber band has started; the moves find it through the pointer's flag.
  return false;
}

void YEqBandLayer::StartHandleDrag(YGraphEditor& graph, PointerState& pointer, std::int32_t PointerState::*handle,
                                   std::int32_t band, YPoint mouse, YEventOf<YEqBandDragArgs>& started,
                                   const YInputEvent& event) {
  if (EditedBandIndex != nullptr) *EditedBandIndex = band;
  // The member pointer selects which of the two handle fields is set, so one routine serves both
  // kinds. The other drag fields are still -1 from the reset at the press, which matters because
  // OnMove takes the first one that is set.
  pointer.*handle = band;
  pointer.previous = mouse;
  // A band that is already selected keeps the selection, and the other selected bands then follow
  // the drag.
  if (!*bandAccess->GetBandFields(band).Selected) {
    SelectOnly(band);
    graph.Invalidate();
  }
  RaiseDrag(started, band, event);
}

// Acts only if the release is over the same band as the press: on its point it asks for the
// context menu event, on a handle it puts that setting back to its default for the band and the
// rest of the selection.
bool YEqBandLayer::OnRightUp(YGraphEditor& graph, PointerState& pointer, YPoint mouse) {
  const std::int32_t c = RightClickBand;
  if (HitBand(mouse) == c) {
    Post(OnBandContextClick, c);
    return true;
  }
  // Collected before the lock because the list is needed again for the events after it.
  const std::vector<std::int32_t> others = Others(c);
  if (HitWidthHandle(mouse, &pointer) == c) {
    {
      YLocker locker(DataLock);
      *bandAccess->GetBandFields(c).Width = DefaultBandWidth;
      for (std::int32_t i : others) *bandAccess->GetBandFields(i).Width = DefaultBandWidth;
    }
    // The lock's scope has ended here, so handlers may take it themselves.
    Raise(OnBandChanged, c);
    for (std::int32_t i : others) Raise(OnBandChanged, i);
    graph.Invalidate();
    return true;
  }
  if (HitDynamicGainHandle(mouse, &pointer) == c) {
    {
      YLocker locker(DataLock);
      *bandAccess->GetBandFields(c).DynamicGain = 0.0;
      for (std::int32_t i : others) *bandAccess->GetBandFields(i).DynamicGain = 0.0;
      bandAccess->ClampBands();
    }
    Raise(OnBandChanged, c);
    for (std::int32_t i : others) Raise(OnBandChanged, i);
    graph.Invalidate();
  }
  // Also reached when the release is away from what was pressed: nothing changes, but the event
  // counts as used.
  return true;
}

// On a point it toggles the band, on a handle it resets that setting, and on an empty spot it
// brings the nearest disabled band there.
bool YEqBandLayer::OnDoubleClick(YGraphEditor& graph, PointerState& pointer, YPoint mouse) {
  const std::int32_t band = HitBand(mouse);
  if (band >= 0) {
    std::vector<std::int32_t> spread;
    {
      YLocker locker(DataLock);
      bool& enabled = *bandAccess->GetBandFields(band).Enabled;
      enabled = !enabled;
      std::int32_t selected = 0;
      for (std::int32_t i = 0; i < bandAccess->GetBandCount(); ++i) selected += *bandAccess->GetBandFields(i).Selected;
      // With two or more selected, the others take the clicked band's new state instead of
      // toggling: if 1 is on, 2 off and 3 on, a double click on 1 turns all three off.
      if (selected >= 2) {
        for (std::int32_t i = 0; i < bandAccess->GetBandCount(); ++i) {
          const YEqBandFields other = bandAccess->GetBandFields(i);
          if (i == band || !*other.Selected) continue;
          *other.Enabled = enabled;
          spread.push_back(i);
        }
      }
    }
    // Only the clicked band raises the enabled event; the others go through the change report.
    Raise(OnBandEnabledChanged, band);
    for (std::int32_t i : spread) ReportChange(pointer, i);
    graph.Invalidate();
    return true;
  }
  // A handle's setting back to its default.
  const auto resetHandle = [&](std::int32_t index, double* YEqBandFields::*field, double value) {
    {
      YLocker locker(DataLock);
      *(bandAccess->GetBandFields(index).*field) = value;
    }
    Raise(OnBandChanged, index);
    graph.Invalidate();
    return true;
  };
  const std::int32_t width = HitWidthHandle(mouse, &pointer);
  // Unlike the right click, this resets just the band under the mouse, not the rest of the
  // selection.
  if (width >= 0) return resetHandle(width, &YEqBandFields::Width, DefaultBandWidth);
  const std::int32_t dynamic = HitDynamicGainHandle(mouse, &pointer);
  if (dynamic >= 0) return resetHandle(dynamic, &YEqBandFields::DynamicGain, 0.0);
  double x = 0.0, y = 0.0;
  if (!PixelToValue(mouse, x, y)) return false;
  std::int32_t nearest = -1;
  double best = 0.0;
  for (std::int32_t i = 0; i < bandAccess->GetBandCount(); ++i) {
    const YEqBandFields fields = bandAccess->GetBandFields(i);
    if (*fields.Enabled) continue;
    const double dx = *fields.X - x, dy = *fields.Y - y;
    // Mixes units on purpose of ranking only: one decade of frequency weighs as much as 1 dB. A
    // band one decade away at the same gain scores 1 and beats one at the same frequency 2 dB
    // away, which scores 4.
    const double distance = dx * dx + dy * dy;
    // The strict comparison keeps the lower index on a tie.
    if (nearest < 0 || distance < best) nearest = i, best = distance;
  }
  // With every band already enabled there is none left to bring in.
  if (nearest < 0) return false;
  {
    YLocker locker(DataLock);
    // The reset leaves the position alone, so X and Y are set separately below, clamped because
    // the click may lie outside the ranges.
    bandAccess->ResetBandToDefaults(nearest);
    const YEqBandFields fields = bandAccess->GetBandFields(nearest);
    *fields.Enabled = true;
    double minX = 0.0, maxX = 1.0, minY = 0.0, maxY = 1.0;
    bandAccess->GetBandRanges(minX, maxX, minY, maxY);
    *fields.X = std::max(std::min(x, maxX), minX);
    *fields.Y = std::max(std::min(y, maxY), minY);
  }
  // The band is now being dragged, so moving on with the button still down places it further.
  pointer.draggedBand = nearest;
  pointer.previous = mouse;
  // Makes the left release report a change of this band even if it was never moved.
  if (EditedBandIndex != nullptr) *EditedBandIndex = nearest;
  Raise(OnBandEnabledChanged, nearest);
  graph.Invalidate();
  return true;
}

// Each index is checked against the current count, since the set may have shrunk since the press.
bool YEqBandLayer::OnMove(YGraphEditor& graph, PointerState& pointer, YPoint mouse, const YInputEvent& event) {
  if (pointer.draggedBand >= 0 && pointer.draggedBand < bandAccess->GetBandCount()) {
    DragBand(graph, pointer, mouse, event.modifiers);
    return true;
  }
  if (pointer.widthHandleBand >= 0 && pointer.widthHandleBand < bandAccess->GetBandCount()) {
    DragWidth(graph, pointer, mouse, event.modifiers);
    return true;
  }
  if (pointer.dynamicHandleBand >= 0 && pointer.dynamicHandleBand < bandAccess->GetBandCount()) {
    DragDynamicGain(graph, pointer, mouse, event.modifiers);
    return true;
  }
  if (pointer.rubberBand) {
    double x = 0.0, y = 0.0;
    if (PixelToValue(mouse, x, y)) {
      RubberBand[2] = x;
      RubberBand[3] = y;
    }
    // Minimum and maximum allow the rectangle to be drawn in any direction, and the tiny margin
    // keeps bands lying exactly on an edge from being lost to rounding.
    const double x0 = std::min(RubberBand[0], RubberBand[2]) - 1e-10, x1 = std::max(RubberBand[0], RubberBand[2]) + 1e-10;
    const double y0 = std::min(RubberBand[1], RubberBand[3]) - 1e-10, y1 = std::max(RubberBand[1], RubberBand[3]) + 1e-10;
    for (std::int32_t i = 0; i < bandAccess->GetBandCount(); ++i) {
      // The flag is written for every band on each move, so a band that the rectangle leaves is
      // deselected again.
      const YEqBandFields band = bandAccess->GetBandFields(i);
      *band.Selected = *band.Enabled && *band.X >= x0 && *band.X <= x1 && *band.Y >= y0 && *band.Y <= y1;
    }
    graph.Invalidate();
    pointer.previous = mouse;
    return true;
  }
  // Followed without a drag as well, so that the position is never stale.
  pointer.previous = mouse;
  return false;
}

void YEqBandLayer::HoldPointer(YGraphEditor& graph, PointerState& pointer, YPoint mouse) {
  // A move event caused by the warp itself arrives at the held position and ends here, instead of
  // warping again.
  if (mouse == pointer.previous) return;
  YPoint back = pointer.previous;
  if (graph.SetCursorPosition(back)) {
    pointer.previous = back;
  } else {
    // Warping is off (tablet mode) or failed: the drag goes on from where the pointer is.
    pointer.previous = mouse;
  }
}

// Moves the point with the mouse, or with Ctrl in fine steps while the cursor is held in place.
// Shift blocks X and Alt blocks Y; both together move X and the width instead, or nothing if the
// type has no width.
void YEqBandLayer::DragBand(YGraphEditor& graph, PointerState& pointer, YPoint mouse, std::uint8_t modifiers) {
  const std::int32_t index = pointer.draggedBand;
  double minX = 0.0, maxX = 1.0, minY = 0.0, maxY = 1.0;
  bandAccess->GetBandRanges(minX, maxX, minY, maxY);
  const bool ctrl = Held(modifiers, YInputEvent::kControl);
  const bool shift = Held(modifiers, YInputEvent::kShift);
  const bool alt = Held(modifiers, YInputEvent::kAlt);
  // The visible share of the axis makes fine steps smaller as the view zooms in.
  const double zx = (Flags & kFollowsHorizontalView) != 0 ? graph.X.ViewSpan() : 1.0;
  const double zy = (Flags & kFollowsVerticalView) != 0 ? graph.Y.ViewSpan() : 1.0;
  std::vector<std::int32_t> others = Others(index);
  bool relative = ctrl;
  {
    YLocker locker(DataLock);
    const YEqBandFields band = bandAccess->GetBandFields(index);
    const double oldX = *band.X, oldY = *band.Y, oldWidth = *band.Width;
    const bool listen = alt && shift && TypeHasWidth(band.Type);
    if (!listen) {
      if (ListenFlag != nullptr) *ListenFlag = 0;
      double x = oldX, y = oldY;
      if (ctrl) {
        // A range of 3 without zoom moves by 0.015 for 10 pixels.
        if (!shift) x += (maxX - minX) * kFineStep * zx * (mouse.x - pointer.previous.x);
        // Pixels count downwards, so the difference is reversed here; the branch below needs no
        // reversal because unitsPerPixel is negative for Y.
        if (!alt) y += (maxY - minY) * kFineStep * zy * (pointer.previous.y - mouse.y);
      } else if (MappingX.valid && MappingY.valid) {
        if (!shift) x += (mouse.x - pointer.previous.x) * MappingX.unitsPerPixel;
        if (!alt) y += (mouse.y - pointer.previous.y) * MappingY.unitsPerPixel;
      }
      *band.X = std::max(std::min(x, maxX), minX);
      *band.Y = std::max(std::min(y, maxY), minY);
    } else {
      double x = 0.0, y = 0.0;
      if (PixelToValue(mouse, x, y)) *band.X = std::max(std::min(x, maxX), minX);
      // Starting on a point leaves handleSide false, so moving up 20 pixels without Ctrl lowers
      // the width by 0.1.
      const double delta = pointer.handleSide ? mouse.y - pointer.previous.y : pointer.previous.y - mouse.y;
      *band.Width = Clamp01(*band.Width - delta * (ctrl ? kFineStep : kHandleStep));
      if (ListenFlag != nullptr) *ListenFlag = 1;
    }
    // The change actually made after clamping is what the others get: a band at 23 dB pulled up by
    // 4 with a maximum of 24 moves them by 1. Each is then clamped on its own.
    const double dx = *band.X - oldX, dy = *band.Y - oldY, dw = *band.Width - oldWidth;
    for (std::int32_t i : others) {
      const YEqBandFields other = bandAccess->GetBandFields(i);
      *other.X = std::max(std::min(*other.X + dx, maxX), minX);
      *other.Y = std::max(std::min(*other.Y + dy, maxY), minY);
      *other.Width = Clamp01(*other.Width + dw);
    }
    bandAccess->ClampBands();
  }
  ReportChange(pointer, index);
  for (std::int32_t i : others) ReportChange(pointer, i);
  graph.Invalidate();
  // Only fine drags put the cursor back; otherwise it moves along with the point.
  if (relative) {
    HoldPointer(graph, pointer, mouse);
  } else {
    pointer.previous = mouse;
  }
}

void YEqBandLayer::DragWidth(YGraphEditor& graph, PointerState& pointer, YPoint mouse, std::uint8_t modifiers) {
  const std::int32_t index = pointer.widthHandleBand;
  const std::vector<std::int32_t> others = Others(index);
  // A negative delta means away from the point and raises the width: 20 pixels outwards on either
  // side add 0.1 without Ctrl.
  double delta = pointer.handleSide ? mouse.x - pointer.previous.x : pointer.previous.x - mouse.x;
  // For a signed width handleSide is true on both sides, so after this reversal moving right
  // raises the width and moving left lowers it.
  if ((HandleFlags & kSignedWidth) != 0) delta = -delta;
  const double k = Held(modifiers, YInputEvent::kControl) ? kFineStep : kHandleStep;
  {
    YLocker locker(DataLock);
    double& width = *bandAccess->GetBandFields(index).Width;
    const double old = width;
    width = Clamp01(width - delta * k);
    for (std::int32_t i : others) {
      double& other = *bandAccess->GetBandFields(i).Width;
      // Uses the change left after clamping: from 0.95, a step of 0.1 adds only 0.05 to the
      // others.
      other = Clamp01(other + (width - old));
    }
    bandAccess->ClampBands();
  }
  ReportChange(pointer, index);
  for (std::int32_t i : others) ReportChange(pointer, i);
  graph.Invalidate();
  // Held with and without Ctrl, so the travel of a handle is not limited by the screen edge.
  HoldPointer(graph, pointer, mouse);
}

void YEqBandLayer::DragDynamicGain(YGraphEditor& graph, PointerState& pointer, YPoint mouse, std::uint8_t modifiers) {
  const std::int32_t index = pointer.dynamicHandleBand;
  const std::vector<std::int32_t> others = Others(index);
  const double delta = pointer.handleSide ? mouse.y - pointer.previous.y : pointer.previous.y - mouse.y;
  const double k = Held(modifiers, YInputEvent::kControl) ? kFineStep : kHandleStep;
  {
    YLocker locker(DataLock);
    double& gain = *bandAccess->GetBandFields(index).DynamicGain;
    // Maps −24 to 24 dB onto 0 to 1, the scale of the step sizes. At 12 dB this is 0.75; pulling
    // the upper side up by 20 pixels gives 0.85, which is 16.8 dB.
    const double oldN = gain / 48 + 0.5;
    const double n = Clamp01(oldN - delta * k);
    gain = 48 * n - 24;
    for (std::int32_t i : others) {
      double& other = *bandAccess->GetBandFields(i).DynamicGain;
      // The others move by the same normalised change, each stopping at its own limit.
      other = 48 * Clamp01(other / 48 + 0.5 + (n - oldN)) - 24;
    }
    bandAccess->ClampBands();
  }
  ReportChange(pointer, index);
  for (std::int32_t i : others) ReportChange(pointer, i);
  graph.Invalidate();
  HoldPointer(graph, pointer, mouse);
}

// Changes the width of the band under the mouse and of the rest of the selection. Nothing happens
// with Alt held, away from a point or on a type without width.
bool YEqBandLayer::OnWheel(YGraphEditor& graph, PointerState& pointer, YPoint mouse, const YInputEvent& event) {
  if (Held(event.modifiers, YInputEvent::kAlt) || bandAccess->GetBandCount() == 0) return false;
  if (!Inside(graph.GetClientRect(), mouse)) return false;
  const std::int32_t index = HitBand(mouse);
  if (index < 0 || !TypeHasWidth(bandAccess->GetBandFields(index).Type)) return false;
  const std::int32_t steps = YInputEvent::WheelNotches(event.wheelDelta);
  const Metrics metrics = GetMetrics(graph);
  // Without Ctrl a notch is one pixel's share of the distance between the two metrics: at a scale
  // of 1 and a radius of 8 that is 58 − 18 = 40, so 0.025. The comparison avoids a division by
  // zero.
  const double change = Held(event.modifiers, YInputEvent::kControl)
                            ? steps * kFineStep
                            : (metrics.far > metrics.near ? double(steps) / (metrics.far - metrics.near) : 0.0);
  const std::vector<std::int32_t> others = Others(index);
  {
    YLocker locker(DataLock);
    double& width = *bandAccess->GetBandFields(index).Width;
    width = Clamp01(width + change);
    for (std::int32_t i : others) {
      double& other = *bandAccess->GetBandFields(i).Width;
      // Here the others get the full change, not what was left of it after clamping the first
      // band.
      other = Clamp01(other + change);
    }
    bandAccess->ClampBands();
  }
  ReportChange(pointer, index);
  for (std::int32_t i : others) ReportChange(pointer, i);
  graph.Invalidate();
  return true;
}

// Tests in the same order as a press, so the cursor announces what a press would take. The radius
// is refreshed because this can run before any input event.
std::int32_t YEqBandLayer::GetCursorShape(YDisplayElementOwner& owner, YPoint point) {
  ScaledPointRadius = owner.ScaleX(PointRadius);
  // Only the mouse's own drags hide the cursor, not those of touches.
  if (Pointers[0].IsDragging()) return kCursorHidden;
  if (HitBand(point) >= 0) return kCursorMove;
  // Null keeps a mere hover from changing a recorded handle side.
  if (HitWidthHandle(point, nullptr) >= 0) return kCursorLeftRight;
  if (HitDynamicGainHandle(point, nullptr) >= 0) return kCursorUpDown;
  return -1;
}
