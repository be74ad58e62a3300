#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "gui/controls/base/ControlDispatchScope.h"
#include "gui/controls/base/VirtualKeys.h"
#include "gui/controls/base/YControl.h"
#include "gui/controls/base/YControlDeletionWatch.h"
#include "gui/controls/base/YControlDrag.h"
#include "gui/controls/base/YControlServices.h"
#include "gui/styles/YStyle.h"
#include "gui/windows/YWindows.h"

namespace {

bool IsMouse(std::int32_t type) { return type >= YInputEvent::kLeftDown && type <= YInputEvent::kMouseLeave; }
bool IsKey(std::int32_t type) { return type >= YInputEvent::kKeyDown && type <= YInputEvent::kCharacter; }

// A control of the base class itself, not of a derived one: its event hooks are the base's, so
// the route may run their work in place or skip what they would not do. A class whose type record
// a library repeats answers no and gets every call.
bool IsPlain(const YControl& control) { return &typeid(control) == &typeid(YControl); }

}  // namespace

bool YControl::ContainsPoint(const YControl& control, YPoint local) {
  const YRect& rect = control.visibleRect;
  if (local.x < rect.left || local.x > rect.right || local.y < rect.top || local.y > rect.bottom) return false;
  if (!control.HasFlag(flags::kRound)) return true;
  const YSize effective = control.GetEffectiveSize();
  const double dx = local.x - effective.width / 2;
  const double dy = local.y - effective.height / 2;
  return std::sqrt(dx * dx + dy * dy) <= std::min(effective.width, effective.height) / 2;
}

namespace {

// Whether the mouse's route through the running dispatch already found the control shown and
// enabled with everything above it, nothing of that having changed since.
bool RouteChecked(const YControl& control, const ControlDispatchScope* scope) {
  return scope != nullptr && scope->routeChecked == &control && scope->routeCheckedAt == YControl::GetTreeStateCount();
}

}  // namespace

void YControl::HitFlagChanged(flags::Bit bit) {
  if (bit.byte == flags::kChildrenInherit.byte && bit.mask == flags::kChildrenInherit.mask) childHits.MarkStale();
  else HitRectChanged();
}

const ChildHitTable& YControl::GetChildHits() const {
  if (!childHits.IsStale()) return childHits;
  childHits.Rebuild();
  const bool inherit = HasFlag(flags::kChildrenInherit);
  for (YControl* child : children) {
    if (!child->HasFlag(flags::kVisible) || child->HasFlag(flags::kMouseTransparent)) continue;
    const YRect& visible = child->visibleRect;
    const YPoint at = child->windowPosition;
    const bool takesMouse = child->HasFlag(flags::kEnabled) && child->HasFlag(flags::kAcceptsInput) &&
                            (child->HasFlag(flags::kFramePart) || inherit || child->HasFlag(flags::kInheritsEnabled));
    const std::uint8_t bits = std::uint8_t((takesMouse ? ChildHitTable::kTakesMouse : 0) |
                                           (child->HasFlag(flags::kRound) ? ChildHitTable::kRound : 0));
    childHits.Add({visible.left + at.x, visible.top + at.y, visible.right + at.x, visible.bottom + at.y}, child, bits);
  }
  childHits.Seal();
  return childHits;
}

YControl* YControl::HitTestChild(YPoint point, bool forMouse) const {
  return HitTestChild(point, forMouse, ControlDispatchScope::For(*this));
}

// Inlined into each level of the mouse's route; only this file calls it.
[[gnu::always_inline]] inline YControl* YControl::HitTestChild(YPoint point, bool forMouse,
                                                              const ControlDispatchScope* scope) const {
  // This control's own enabled state is walked up for once, and only when a child lies under the
  // point and the route did not bring it here.
  std::int8_t enabledHere = -1;
  const ChildHitTable& hits = GetChildHits();
  const std::size_t count = hits.GetCount();
  for (std::size_t i = hits.Find(point, 0); i < count; i = hits.Find(point, i + 1)) {
    const ChildHitTable::Entry entry = hits[i];
    YControl* child = entry.control;
    if ((entry.bits & ChildHitTable::kRound) != 0 &&
        !ContainsPoint(*child, {point.x - child->windowPosition.x, point.y - child->windowPosition.y}))
      continue;
    if (forMouse) {
      if ((entry.bits & ChildHitTable::kTakesMouse) == 0) continue;
      if (enabledHere < 0) enabledHere = RouteChecked(*this, scope) || IsEnabledInTree() ? 1 : 0;
      if (enabledHere == 0) continue;
    }
    return child;
  }
  return nullptr;
}

[[gnu::always_inline]] inline bool YControl::IsShownOnRoute(const YControl& hit, std::uint32_t hitAt,
                                                            ControlDispatchScope& scope) const {
  bool shown;
  if (RouteChecked(*this, &scope)) {
    const YSize effective = hit.GetEffectiveSize();
    shown = effective.width > 0 && effective.height > 0 && hit.HasFlag(flags::kVisible);
  } else {
    shown = hit.IsShown();
  }
  // The mouse's hit test took the child only with this control enabled in its tree and the child
  // enabled under it: when nothing changed since, the child's whole chain is known.
  if (shown && hitAt == GetTreeStateCount()) {
    scope.routeChecked = &hit;
    scope.routeCheckedAt = hitAt;
  }
  return shown;
}

YControl* YControl::GetDeepestControlAt(YPoint point, bool forMouse) {
  YControl* control = this;
  while (YControl* hit = control->HitTestChild(point, forMouse)) control = hit;
  return control;
}

YControl* YControl::GetDeepestControlAt(std::int32_t x, std::int32_t y) {
  YControl* found = GetDeepestControlAt(YPoint{x, y}, true);
  return found != this || ContainsPoint(*this, {x - windowPosition.x, y - windowPosition.y}) ? found : nullptr;
}

bool YControl::InFrame(YPoint point) const {
  const YPoint local{point.x - windowPosition.x, point.y - windowPosition.y};
  return local.x >= frameRect.left && local.x <= frameRect.right && local.y >= frameRect.top &&
         local.y <= frameRect.bottom;
}

bool YControl::RepaintsOnPressAndHover() const {
  return HasFlag(flags::kRepaintsOnHover) && !HasFlag(flags::kNoStateRepaint);
}

std::uint8_t YControl::GetDrawState() const {
  std::uint8_t state = 0;
  if (IsEnabledInTree()) state |= kDrawEnabled;
  if (HasFocus()) state |= kDrawFocused;
  if (HasFlag(flags::kHovered) && HasFlag(flags::kRepaintsOnHover)) state |= kDrawHovered;
  if (HasFlag(flags::kShowsPressed) && HasFlag(flags::kLeftHeld)) state |= kDrawPressed;
  return state;
}

std::int32_t YControl::DispatchEvent(const YInputEvent& event) {
  YInputEvent copy = event;
  return DispatchEvent(&copy);
}

std::int32_t YControl::SendEvent(YControl* target, const YInputEvent& event, bool redispatch) {
  YInputEvent copy = event;
  return (target != nullptr ? target : this)->SendEvent(&copy, redispatch);
}

std::int32_t YControl::DispatchEvent(YInputEvent* event) {
  ControlDispatchScope scope(*this);
  if (IsMouse(event->type)) return RouteMouse(event, *ControlDispatchScope::For(*this));
  // A handler or a modal loop it runs may delete this control: then nothing more happens here.
  const YControlDeletionWatch watch(*this);
  const std::int32_t type = event->type;
  YStyle* scaled = GetStyle();
  std::int32_t result = 0;

  if (IsKey(type)) {
    if (scaled != nullptr) {
      if (const std::int32_t answer = scaled->PreviewEvent(*this, *event)) return answer;
    }
    if (const std::int32_t answer = PreFilterEvent(focusChild, event)) return answer;
    if (window->focusedControl != nullptr && focusChild != nullptr) {
      result = focusChild->DispatchEvent(event);
    } else {
      result = Deliver(event);
    }
  } else {
    if (scaled != nullptr) {
      if (const std::int32_t answer = scaled->PreviewEvent(*this, *event)) return answer;
    }
    result = Deliver(event);
  }
  if (watch.IsDeleted()) return result;
  return Tail(event, result);
}

std::int32_t YControl::RouteMouse(YInputEvent* event, ControlDispatchScope& scope) {
  // A handler or a modal loop it runs may delete this control: then nothing more happens here.
  const YControlDeletionWatch watch(*this);
  const std::int32_t type = event->type;
  // Below the window only a press or a left release does more on the answer's way up; for the
  // other kinds each level hands its child's answer up as it is, so the route is walked in a loop.
  const bool answerPassesUp = type != YInputEvent::kLeftDown && type != YInputEvent::kRightDown &&
                              type != YInputEvent::kMiddleDown && type != YInputEvent::kLeftUp;
  std::int32_t result = 0;
  YControl* level = this;
  for (;;) {
    YControl* next = nullptr;
    const MouseStep step = level->StepMouse(event, scope, result, next);
    if (step == MouseStep::kAnswered && level == this) return result;
    if (step != MouseStep::kRoutedOn) break;
    if (next->window != scope.GetWindow()) {
      // A control of another window (the desktop's children) runs under that window's scope.
      result = next->DispatchEvent(event);
      break;
    }
    if (!answerPassesUp) {
      result = next->RouteMouse(event, scope);
      break;
    }
    level = next;
  }
  if (watch.IsDeleted()) return result;
  if (type == YInputEvent::kLeftUp && ListensToInput()) {
    YControlInputArgs args;
    args.control = this;
    args.event = *event;
    events->Input.Fire(args);
    if (args.event.type == -1) result = 1;
    if (watch.IsDeleted()) return result;
  }
  // Below the window only a press changes the answer on its way up.
  if (!IsWindow() && type != YInputEvent::kLeftDown && type != YInputEvent::kRightDown &&
      type != YInputEvent::kMiddleDown)
    return result;
  return Tail(event, result);
}

// Inlined into the route's loop, its one caller.
[[gnu::always_inline]] inline YControl::MouseStep YControl::StepMouse(YInputEvent* event, ControlDispatchScope& scope,
                                                                      std::int32_t& result, YControl*& next) {
  const std::int32_t type = event->type;
  const YPoint point{event->x, event->y};
  YStyle* scaled = scope.styleKnown ? scope.style : GetStyle();
  const std::uint32_t hitAt = GetTreeStateCount();
  YControl* hit = HitTestChild(point, true, &scope);
  // The hit test for the mouse took only enabled children that accept input.
  if (type <= YInputEvent::kWheel && event->forwarded <= 0) TrackHover(point, hit, scope);
  if (scaled != nullptr) {
    if ((result = scaled->PreviewEvent(*this, *event)) != 0) return MouseStep::kAnswered;
  }
  if (type != YInputEvent::kLeftUp && ListensToInput() && FireInputFirst(event)) {
    result = 1;
    return MouseStep::kAnswered;
  }
  if ((!IsPlain(*this) || BaseFilterActs(type)) && PreFilterEvent(hit, event) != 0) return MouseStep::kDone;
  const bool holdsCapture = parent != nullptr && parent->captureChild == this && captureChild == nullptr;
  if (captureChild != nullptr) {
    next = captureChild;
    return MouseStep::kRoutedOn;
  }
  if (hit != nullptr && !holdsCapture && IsShownOnRoute(*hit, hitAt, scope)) {
    next = hit;
    return MouseStep::kRoutedOn;
  }
  result = DeliverMouseHere(event);
  return MouseStep::kDone;
}

bool YControl::FireInputFirst(YInputEvent* event) {
  const YControlDeletionWatch watch(*this);
  YControlInputArgs args;
  args.control = this;
  args.event = *event;
  events->Input.Fire(args);
  return args.event.type == -1 || watch.IsDeleted();
}

std::int32_t YControl::DeliverMouseHere(YInputEvent* event) {
  const YControlDeletionWatch watch(*this);
  const YPoint point{event->x, event->y};
  const bool transparent = HasFlag(flags::kMouseTransparent);
  YControlDrag& drag = YControlDrag::Get();
  std::int32_t result = 0;
  switch (event->type) {
    case YInputEvent::kLeftUp:
      if (drag.IsRunning()) {
        FinishDragDrop(this, *event);
      } else if (HasFlag(flags::kLeftHeld) && !transparent) {
        result = SendEvent(event, false);
      }
      break;
    case YInputEvent::kRightUp:
      if (HasFlag(flags::kRightHeld) && !transparent) result = SendEvent(event, false);
      break;
    case YInputEvent::kMiddleUp:
      if (HasFlag(flags::kMiddleHeld) && !transparent) result = SendEvent(event, false);
      break;
    case YInputEvent::kMouseMove:
      if (drag.IsRunning())
        OnDragOver(drag.GetSource(), YString(drag.GetData()), {point.x - windowPosition.x, point.y - windowPosition.y});
      // Neither Deliver's bookkeeping nor the base's OnEvent does anything with a move.
      if (!transparent && !IsPlain(*this)) result = SendEvent(event, false);
      break;
    default:
      if (!transparent) result = SendEvent(event, false);
      break;
  }
  if (watch.IsDeleted()) return result;
  if (!transparent) UpdateCursor({point.x - windowPosition.x, point.y - windowPosition.y});
  return result;
}

std::int32_t YControl::Tail(YInputEvent* event, std::int32_t result) {
  const std::int32_t type = event->type;
  if (result == 0 && type == YInputEvent::kKeyUp && MatchesShortcut(event, false)) result = 1;
  if (result == 0 && type == YInputEvent::kKeyDown && RunShortcut(event, false)) result = 1;
  if (result == 0 && IsWindow()) {
    if (!defaultButtons.empty()) {
      for (YControl* button : std::vector<YControl*>(defaultButtons)) {
        result = button->OnUnhandledEvent(event);
        if (result != 0) break;
      }
    }
    // The base's answer is 0 but to a left press.
    if (result == 0 && (type == YInputEvent::kLeftDown || !IsPlain(*this))) result = OnUnhandledEvent(event);
  }
  if (IsWindow() && HasFlag(flags::kHelpKeys) && type == YInputEvent::kKeyDown &&
      (event->key == virtual_keys::kF1 ||
       (event->key == virtual_keys::kH && (event->modifiers & YInputEvent::kControl) != 0))) {
    YControl* target = GetDeepestControlAt(YPoint{event->x, event->y}, false);
    target->window->ShowHelpFor(0, target);
  }
  if (HasFlag(flags::kFramePart)) return result;
  if (type == YInputEvent::kRightDown || type == YInputEvent::kMiddleDown) return 1;
  if (type == YInputEvent::kLeftDown && window->HasFlag(flags::kMovable)) return 1;
  return result;
}

std::int32_t YControl::SendEvent(YInputEvent* event, bool redispatch) {
  const YControlDeletionWatch watch(*this);
  const std::int32_t result = Deliver(event);
  if (redispatch && result == 0 && !watch.IsDeleted()) return window->DispatchEvent(event);
  return result;
}

std::int32_t YControl::Deliver(YInputEvent* event) {
  if (event->type == YInputEvent::kMouseEnter || event->type == YInputEvent::kMouseLeave)
    return DeliverHoverChange(event);
  DeliverBefore(event);
  const YControlDeletionWatch watch(*this);
  const std::int32_t result = OnEvent(event);
  if (watch.IsDeleted()) return result;
  DeliverAfter(event);
  return result;
}

void YControl::DeliverBefore(YInputEvent* event) {
  const bool forwarded = event->forwarded > 0;
  const YPoint point{event->x, event->y};
  switch (event->type) {
    case YInputEvent::kLeftDown:
      if (!forwarded) SetFocus();
      if (HasFlag(flags::kClickable) && InFrame(point)) Post(events->Press, point);
      if (!forwarded && !HasFlag(flags::kNoCaptureOnPress)) SetCapture();
      SetFlag(flags::kLeftHeld, true);
      break;
    case YInputEvent::kRightDown:
    case YInputEvent::kMiddleDown:
      SetFocus();
      SetCapture();
      SetFlag(event->type == YInputEvent::kRightDown ? flags::kRightHeld : flags::kMiddleHeld, true);
      break;
    case YInputEvent::kLeftDoubleClick:
      if (!forwarded) SetCapture();
      SetFlag(flags::kLeftHeld, true);
      break;
    case YInputEvent::kRightDoubleClick:
    case YInputEvent::kMiddleDoubleClick:
      SetCapture();
      SetFlag(event->type == YInputEvent::kRightDoubleClick ? flags::kRightHeld : flags::kMiddleHeld, true);
      break;
    case YInputEvent::kFocusGained:
    case YInputEvent::kFocusLost:
      if (!HasFlag(flags::kNoStateRepaint)) Invalidate();
      break;
    case YInputEvent::kActivation:
      if (event->activated != 0) {
        SetFlag(flags::kActive, true);
        UpdateMouseHover();
      } else {
        if (YControl* focused = window->focusedControl) {
          YInputEvent lost;
          lost.type = YInputEvent::kFocusLost;
          lost.target = window;
          focused->OnEvent(&lost);
        }
        SetFlag(flags::kActive, false);
      }
      Invalidate();
      break;
    default:
      break;
  }
  switch (event->type) {
    case YInputEvent::kLeftDown:
    case YInputEvent::kRightDown:
    case YInputEvent::kMiddleDown:
    case YInputEvent::kLeftDoubleClick:
    case YInputEvent::kRightDoubleClick:
    case YInputEvent::kMiddleDoubleClick:
      if (RepaintsOnPressAndHover()) Invalidate();
      break;
    default:
      break;
  }
}

void YControl::DeliverAfter(YInputEvent* event) {
  const YPoint point{event->x, event->y};
  switch (event->type) {
    case YInputEvent::kLeftUp:
    case YInputEvent::kRightUp:
    case YInputEvent::kMiddleUp: {
      const bool left = event->type == YInputEvent::kLeftUp;
      const bool right = event->type == YInputEvent::kRightUp;
      SetFlag(left ? flags::kLeftHeld : right ? flags::kRightHeld : flags::kMiddleHeld, false);
      ReleaseCaptureChain();
      if (RepaintsOnPressAndHover()) Invalidate();
      if (InFrame(point)) Post(left ? events->Click : right ? events->RightClick : events->MiddleClick, point);
      break;
    }
    case YInputEvent::kLeftDoubleClick:
      if (InFrame(point)) Post(events->DoubleClick, point);
      break;
    case YInputEvent::kRightDoubleClick:
      if (InFrame(point)) Post(events->RightDoubleClick, point);
      break;
    case YInputEvent::kMiddleDoubleClick:
      if (InFrame(point)) Post(events->MiddleDoubleClick, point);
      break;
    default:
      break;
  }
}

// Inlined into Deliver: a move across controls delivers an enter or a leave to every level whose
// hover changed, so these two kinds skip the switches over every other kind.
[[gnu::always_inline]] inline std::int32_t YControl::DeliverHoverChange(YInputEvent* event) {
  const bool entered = event->type == YInputEvent::kMouseEnter;
  if (entered && RepaintsOnPressAndHover()) Invalidate();
  const YControlDeletionWatch watch(*this);
  const std::int32_t result = OnEvent(event);
  if (!entered && !watch.IsDeleted()) FinishLeave();
  return result;
}

void YControl::FinishLeave() {
  // Most leaves find no button held: the bits are only read then.
  for (const flags::Bit held : {flags::kLeftHeld, flags::kRightHeld, flags::kMiddleHeld})
    if (HasFlag(held)) SetFlag(held, false);
  if (RepaintsOnPressAndHover()) Invalidate();
}

// The base's OnEvent does nothing with either kind: for a plain control only Deliver's own work
// runs, and no event is built (nor the pointer asked for it).
void YControl::DeliverPointerChange(std::int32_t type) {
  if (!IsPlain(*this)) {
    YInputEvent change = MakePointerEvent(type);
    Deliver(&change);
  } else if (type == YInputEvent::kMouseLeave) {
    FinishLeave();
  } else if (RepaintsOnPressAndHover()) {
    Invalidate();
  }
}

std::int32_t YControl::ForwardEvent(YControl* target, YInputEvent* event) {
  if (target == nullptr) return 0;
  if (IsMouse(event->type)) {
    event->x += window->screenPosition.x - target->window->screenPosition.x;
    event->y += window->screenPosition.y - target->window->screenPosition.y;
  }
  return target->DispatchEvent(event);
}

bool YControl::MatchesShortcut(YInputEvent* event, bool windowLevel) const {
  for (const YShortcutEntry& entry : events->Shortcuts)
    if (entry.windowLevel == windowLevel && entry.Matches(event->key, event->modifiers)) return true;
  return false;
}

bool YControl::RunShortcut(YInputEvent* event, bool windowLevel) {
  for (YShortcutEntry& entry : events->Shortcuts) {
    if (entry.windowLevel != windowLevel) continue;
    YShortcutRecord record = YShortcutEntry::MakeRecord(event->key, event->modifiers, windowLevel);
    if (entry.handler->PostIfMatches(&GlobalEventQueue(), record)) return true;
  }
  return false;
}

void YControl::SetCapture() {
  captureChild = nullptr;
  for (YControl *child = this, *above = parent; above != nullptr; child = above, above = above->parent) {
    above->captureChild = child;
    if (above->hoverChild != child) {
      if (above->hoverChild != nullptr) above->hoverChild->OnMouseLeave();
      above->hoverChild = child;
    }
  }
  if (window->HasNativeWindow()) {
    if (YWindowSystem* system = GetWindowSystem()) system->SetMouseCapture(*window, true);
  }
}

// Inlined into each level of the mouse's route; only this file calls it.
[[gnu::always_inline]] inline void YControl::TrackHover(YPoint point, YControl* hit,
                                                        const ControlDispatchScope& scope) {
  if (captureChild != nullptr || HasFlag(flags::kWindowDragRunning) ||
      (parent != nullptr && parent->captureChild == this))
    return;
  if (hoverChild != hit) {
    if (hoverChild != nullptr) hoverChild->OnMouseLeave();
    hoverChild = hit;
  }
  const bool under =
      scope.hoverFollowsRoute || ContainsPoint(*this, {point.x - windowPosition.x, point.y - windowPosition.y});
  if (under && !HasFlag(flags::kHovered)) {
    OnMouseEnter();
  } else if (!under && HasFlag(flags::kHovered)) {
    OnMouseLeave();
  }
}

void YControl::OnMouseLeave() {
  if (IsWindow() && HasNativeWindow()) {
    if (YWindowSystem* system = GetWindowSystem()) system->TrackMouseLeave(*this, false);
  }
  if (YControl* hovered = std::exchange(hoverChild, nullptr)) hovered->OnMouseLeave();
  SetFlag(flags::kHovered, false);
  captureChild = nullptr;
  if (parent != nullptr && parent->hoverChild == this) parent->hoverChild = nullptr;
  DeliverPointerChange(YInputEvent::kMouseLeave);
}

void YControl::ClearInputState() {
  OnMouseLeave();
  if (YControl* hovered = std::exchange(hoverChild, nullptr)) hovered->OnMouseLeave();
  focusedControl = nullptr;
  focusChild = nullptr;
}

void YControl::UpdateMouseHover() {
  const YPoint at = GetCursorPosition();
  if (ContainsPoint(*this, {at.x - windowPosition.x, at.y - windowPosition.y})) {
    YControl* deepest = GetDeepestControlAt(at, true);
    deepest->UpdateCursor({at.x - deepest->windowPosition.x, at.y - deepest->windowPosition.y});
    return;
  }
  const std::uint8_t edges = window->resizeEdges;
  if (edges == 0) return;
  const bool horizontal = (edges & (kEdgeLeft | kEdgeRight)) != 0;
  const bool vertical = (edges & (kEdgeTop | kEdgeBottom)) != 0;
  ShowCursorId(horizontal && vertical ? 10 : horizontal ? 12 : 11, nullptr);
}

std::uint8_t YControl::GetKeyModifiers() const {
  YWindowSystem* system = window->HasNativeWindow() ? GetWindowSystem() : nullptr;
  return system != nullptr ? system->GetKeyModifiers() : 0;
}

YPoint YControl::GetCursorPosition() const {
  YWindowSystem* system = window->HasNativeWindow() ? GetWindowSystem() : nullptr;
  return system != nullptr ? system->GetCursorWindowPosition(*window) : YPoint{};
}

bool YControl::AcceptsFocus() const {
  if (!HasFlag(flags::kTabStop) || !IsEnabledInTree() || !HasFlag(flags::kAcceptsInput)) return false;
  return IsShown() || !window->HasNativeWindow() || !IsWindowShown();
}

void YControl::SetFocus() {
  if (IsWindow()) ActivateWindow();
  if (window->focusedControl == this || !AcceptsFocus()) return;
  YControl* previous = window->focusedControl;
  window->focusedControl = this;
  focusChild = nullptr;
  for (YControl *child = this, *above = parent; above != nullptr; child = above, above = above->parent)
    above->focusChild = child;
  if (previous != nullptr) {
    YInputEvent lost;
    lost.type = YInputEvent::kFocusLost;
    lost.target = previous;
    previous->DispatchEvent(&lost);
  }
  YInputEvent gained;
  gained.type = YInputEvent::kFocusGained;
  gained.target = this;
  DispatchEvent(&gained);
}

void YControl::BuildTabRing() {
  if (!IsWindow()) return window->BuildTabRing();
  std::vector<YControl*> order;
  auto collect = [&order](YControl& control, auto& self) -> void {
    order.push_back(&control);
    for (YControl* child : control.children) self(*child, self);
  };
  collect(*this, collect);
  for (std::size_t index = 0; index < order.size(); ++index) {
    order[index]->nextInRing = order[(index + 1) % order.size()];
    order[index]->previousInRing = order[(index + order.size() - 1) % order.size()];
  }
}

bool YControl::WalkRing(bool forward) {
  YControl* start = window->focusedControl != nullptr ? window->focusedControl : window;
  YControl* step = forward ? start->nextInRing : start->previousInRing;
  while (step != nullptr && step != start) {
    if (step->AcceptsFocus()) {
      step->SetFocus();
      return true;
    }
    step = forward ? step->nextInRing : step->previousInRing;
  }
  if (step == start) start->SetFocus();
  return false;
}

void YControl::FocusNext() { WalkRing(true); }

void YControl::FocusPrevious() { WalkRing(false); }

// Kept beside PreFilterEvent: a plain control's route skips the call where this says no.
bool YControl::BaseFilterActs(std::int32_t mouseType) const {
  return mouseType <= YInputEvent::kMiddleDown ||
         (IsWindow() && (mouseType == YInputEvent::kLeftUp || mouseType == YInputEvent::kMouseMove));
}

std::int32_t YControl::PreFilterEvent(YControl*, YInputEvent* event) {
  switch (event->type) {
    case YInputEvent::kLeftDown:
    case YInputEvent::kRightDown:
    case YInputEvent::kMiddleDown:
      YControlDrag::Get().Clear();
      return 0;
    case YInputEvent::kLeftUp:
      if (IsWindow() && EndWindowDrag({event->x, event->y})) {
        OnEvent(event);
        return 1;
      }
      return 0;
    case YInputEvent::kMouseMove:
      if (IsWindow() && ContinueWindowDrag({event->x, event->y})) {
        OnEvent(event);
        return 1;
      }
      return 0;
    case YInputEvent::kKeyDown:
      UpdateMouseHover();
      return RunShortcut(event, true) ? 1 : 0;
    case YInputEvent::kKeyUp:
      UpdateMouseHover();
      return MatchesShortcut(event, true) ? 1 : 0;
    default:
      return 0;
  }
}

// The kinds that pass through (the pointer's moves, enter and leave) return at once; each kind
// with default work has a function of its own, so this one stays a leaf.
std::int32_t YControl::OnEvent(YInputEvent* event) {
  switch (event->type) {
    case YInputEvent::kRightUp:
      return OfferHelpMenu();
    case YInputEvent::kKeyDown:
      return MoveFocusOnKey(*event);
    case YInputEvent::kKeyUp:
      if (event->key == virtual_keys::kTab) return 1;
      if (event->key >= virtual_keys::kLeft && event->key <= virtual_keys::kDown) return 1;
      if (event->key == virtual_keys::kEscape) return window->HasFlag(flags::kCloseOnEscape) ? 1 : 0;
      return 0;
    case YInputEvent::kActivation:
      PassActivation(event);
      return 0;
    default:
      return 0;
  }
}

std::int32_t YControl::OfferHelpMenu() {
  if (IsWindow() || helpText.IsEmpty() || events->RightClick.HasHandlers()) return 0;
  YControlMenuService* menus = GetControlMenuService();
  if (menus == nullptr) return 1;
  const std::vector<YControlMenuItem> items{{YString("Help"), YString("Displays information about the control."), -1, 1}};
  const YControlDeletionWatch watch(*this);
  if (menus->ShowMenu(*this, items) == 1 && !watch.IsDeleted()) ShowHelpFor(0, this);
  return 1;
}

std::int32_t YControl::MoveFocusOnKey(const YInputEvent& event) {
  switch (event.key) {
    case virtual_keys::kTab:
      if ((event.modifiers & YInputEvent::kShift) != 0) {
        FocusPrevious();
      } else {
        FocusNext();
      }
      return 1;
    case virtual_keys::kEscape: {
      YControlDrag& drag = YControlDrag::Get();
      if (YControl* source = drag.GetSource()) {
        const YString data(drag.GetData());
        drag.Clear();
        source->OnDragFinished(nullptr, data, {}, false);
        return 1;
      }
      if (!window->HasFlag(flags::kCloseOnEscape)) return 0;
      if (window->QueryClose()) window->CloseWindow();
      return 1;
    }
    case virtual_keys::kLeft:
    case virtual_keys::kUp:
      FocusPrevious();
      return 1;
    case virtual_keys::kRight:
    case virtual_keys::kDown:
      FocusNext();
      return 1;
    default:
      return 0;
  }
}

void YControl::PassActivation(YInputEvent* event) {
  if (event->activated == 0 && IsWindow() && HasFlag(flags::kEndOnDeactivation) && HasFlag(flags::kDialog) &&
      FindActiveModalWindow() == nullptr)
    EndModal(2);
  for (YControl* child : std::vector<YControl*>(children)) child->OnEvent(event);
}

YControl* YControl::FindActiveModalWindow() const {
  for (YControl* owned : ownedWindows) {
    const YSize effective = owned->GetEffectiveSize();
    if (owned->HasFlag(flags::kDialog) && effective.width > 0 && effective.height > 0 && owned->IsVisibleInTree())
      return owned;
    if (YControl* deeper = owned->FindActiveModalWindow()) return deeper;
  }
  return nullptr;
}

bool YControl::OnFilesDropped(const YStringList& files) {
  const YControl* top = this;
  while (!top->HasFlag(flags::kDialog) && top->ownerWindow != nullptr) top = top->ownerWindow;
  const YControl* last = nullptr;
  for (const YControl* found = top->FindActiveModalWindow(); found != nullptr; found = found->FindActiveModalWindow())
    last = found;
  if (last != nullptr && last != this) return false;
  for (YControl* control = GetDeepestControlAt(GetCursorPosition(), true); control != nullptr; control = control->parent)
    if (control->HasFlag(flags::kAcceptsFiles)) return control->AcceptFiles(files, true) != 0;
  return false;
}

void YControl::ShowHelpFor(std::int32_t mode, YControl* target) {
  if (YControlHelpService* help = GetControlHelpService()) help->HelpWindowText(window->module, mode, target);
}
