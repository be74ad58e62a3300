/*
 * Turns mouse, touch and pen events into edits of a bar array whose storage and geometry the
 * derived class supplies. OnEvent keeps one state for each pointer slot, sends left presses and
 * drags to OnMove, and sends right presses and the remaining moves to OnRightButton. An edit or a
 * reset ends in the virtual SetBar, whose last step is TellChange, so listeners hear of the new
 * value before the owner is invalidated.
 */
#include "gui/editors/modulators/YBarGestureDisplay.h"

#include <algorithm>
#include <cmath>

#include "gui/controls/base/ParameterContextMenu.h"
#include "gui/controls/base/YControl.h"
#include "gui/controls/display/YDisplayElementOwner.h"
#include "gui/windows/CursorKinds.h"
#include "gui/windows/YInputEvent.h"

void YBarGestureDisplay::ResetBar(YDisplayElementOwner& owner, std::int32_t bar) {
  if (bar < 0 || bar >= GetBarCount()) return;
  SetBar(owner, bar, DefaultValue);
}

double YBarGestureDisplay::ToNormalised(double value) const {
  const double range = MaxValue - MinValue;
  // A range of -1 to 1 turns 0.5 into 1.5 / 2 = 0.75. A reversed range works too, since both
  // differences change sign.
  return range != 0.0 ? (value - MinValue) / range : 0.0;
}

void YBarGestureDisplay::TellChange(YDisplayElementOwner& owner, std::int32_t bar) {
  YBarChange change;
  change.display = this;
  change.bar = bar;
  Changed.ExecuteImmediately(change);
  owner.Invalidate();
}

bool YBarGestureDisplay::OnEvent(YDisplayElementOwner& owner, const YInputEvent& event) {
  // Touch and pen numbers beyond the kept states are not ours.
  if (event.touchSlot < 0 || event.touchSlot >= kPointers) return false;
  // Losing the focus drops the gestures of all slots, because the button releases that would end
  // them may never arrive here.
  if (event.type == YInputEvent::kFocusLost) {
    for (PointerState& each : PointerStates) each = PointerState{};
    return false;
  }
  if (GetBarCount() <= 0) return false;
  PointerState& state = PointerStates[event.touchSlot];
  const YPoint origin = owner.GetOrigin();
  const YPoint point{event.x - origin.x, event.y - origin.y};
  switch (event.type) {
    case YInputEvent::kLeftDown:
      state.LeftDown = true;
      // Only a new press frees the locked bar, so releasing and pressing Ctrl again within one
      // drag returns to the same bar.
      state.LockedBar = -1;
      Anchor = point;
      return OnMove(owner, event, point);
    case YInputEvent::kMouseMove:
      if (state.LeftDown) return OnMove(owner, event, point);
      return OnRightButton(owner, event, point);
    case YInputEvent::kLeftUp:
      if (!state.LeftDown) return false;
      state.LeftDown = false;
      return true;
    case YInputEvent::kRightDown:
      state.RightDown = true;
      return OnRightButton(owner, event, point);
    case YInputEvent::kRightDoubleClick:
      return OnRightButton(owner, event, point);
    case YInputEvent::kRightUp:
      if (!state.RightDown) return false;
      state.RightDown = false;
      return true;
    default:
      return false;
  }
}

bool YBarGestureDisplay::OnMove(YDisplayElementOwner& owner, const YInputEvent& event, YPoint point) {
  PointerState& state = PointerStates[event.touchSlot];
  const bool fine = event.Holds(YInputEvent::kControl);
  std::int32_t bar = -1;
  if (fine) {
    if (state.LockedBar < 0) state.LockedBar = BarAt(owner, point);
    bar = state.LockedBar;
  } else {
    bar = BarAt(owner, point);
  }
  // A count that shrank since the bar was locked leaves none.
  if (bar < 0 || bar >= GetBarCount()) return OnRightButton(owner, event, point);
  double value = 0.0;
  if (fine) {
    const std::int32_t d = FineDistance(point);
    if (d == 0) return true;
    // std::clamp needs its lower bound first, and MinValue may be the larger of the two.
    const double low = std::min(MinValue, MaxValue), high = std::max(MinValue, MaxValue);
    // With a range of 0 to 1, a distance of 5 pixels takes a bar from 0.4 to 0.405.
    value = std::clamp(GetBarValue(bar) + d * kFineStep * (MaxValue - MinValue), low, high);
    // A pointer put back is measured from the same anchor next time. Where that fails, the anchor
    // moves to the point instead, so pixels already applied are not added again.
    if (!(point == Anchor)) {
      YPoint warped = Anchor;
      // Touch and pen pointers are not warped.
      if (event.touchSlot > 0 || !owner.SetCursorPosition(warped)) warped = point;
      Anchor = warped;
    }
  } else {
    value = ValueAtPoint(owner, point);
    if (!std::isfinite(value)) return true;
  }
  SetBar(owner, bar, value);
  return true;
}

bool YBarGestureDisplay::OnRightButton(YDisplayElementOwner& owner, const YInputEvent& event, YPoint point) {
  if (!PointerStates[event.touchSlot].RightDown) return false;
  if (event.type != YInputEvent::kRightDown && event.type != YInputEvent::kRightDoubleClick &&
      event.type != YInputEvent::kMouseMove)
    return false;
  const std::int32_t bar = BarAt(owner, point);
  // The event still counts as handled between bars, so a right drag goes on until it reaches the
  // next one.
  if (bar < 0) return true;
  const auto reset = [this, &owner, bar] { ResetBar(owner, bar); };
  // An owner that is not a YControl cannot host the parameter menu, which leaves only the reset.
  if (auto* host = dynamic_cast<YControl*>(&owner)) {
    ParameterContextMenu::RunRightButton(*host, event.modifiers, reset);
  } else if (ParameterContextMenu::IsExactlyControl(event.modifiers)) {
    reset();
  }
  return true;
}

std::int32_t YBarGestureDisplay::GetCursorShape(YDisplayElementOwner& owner, YPoint) {
  // The cursor follows slot 0 alone; gestures of the other slots do not alter it.
  const PointerState& mouse = PointerStates[0];
  if (!mouse.LeftDown && !mouse.RightDown) return -1;
  const auto* host = dynamic_cast<const YControl*>(&owner);
  const bool fine = host != nullptr && (host->GetKeyModifiers() & YInputEvent::kControl) != 0;
  return fine ? kCursorHidden : kCursorPen;
}
