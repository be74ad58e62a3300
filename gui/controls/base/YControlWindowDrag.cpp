/*
 * Lets the pointer move and resize top-level windows, and supplies controls with cursor shapes and
 * pointer events. An unhandled left press starts a resize at the border or a move in the caption;
 * ContinueWindowDrag and EndWindowDrag then carry it on from state kept in the root window. That
 * state is kBeingMoved for a move and a nonzero resizeEdges for a resize. grabPoint changes its
 * meaning with it: the pointer's place in the window during a move, the window's new top left
 * corner during a resize.
 */
#include <algorithm>

#include "gui/controls/base/ControlDispatchScope.h"
#include "gui/controls/base/YControl.h"
#include "gui/controls/base/YControlDrag.h"
#include "gui/styles/YStyle.h"
#include "gui/windows/YWindows.h"

namespace {

// Only one window is resized at a time: the pointer's distance from the right and bottom edges
// when the resize began, 0 on an axis whose edges are not dragged.
YPoint& ResizeGrabOffset() {
  static YPoint offset;
  return offset;
}

// One setting for all windows: while it is on, SetCursorPosition leaves the pointer where it is
// and returns the fallback.
bool& TabletMode() {
  static bool on = false;
  return on;
}

// One setting for all windows, on at the start. Switched off, it lets UpdateCursor ask for cursor
// shapes in a hosted child window that is not active.
bool& PluginKeyboardInput() {
  static bool on = true;
  return on;
}

void SetPointer(YInputEvent& event, YPoint at, std::uint8_t modifiers) {
  event.x = at.x;
  event.y = at.y;
  event.modifiers = modifiers;
}

// All four corners share one shape: left and bottom together give 10, left or right alone 12, top
// or bottom alone 11.
std::int32_t CursorForEdges(std::uint8_t edges) {
  const bool horizontal = (edges & (YControl::kEdgeLeft | YControl::kEdgeRight)) != 0;
  const bool vertical = (edges & (YControl::kEdgeTop | YControl::kEdgeBottom)) != 0;
  if (horizontal && vertical) return 10;
  if (horizontal) return 12;
  if (vertical) return 11;
  return 0;
}

}  // namespace

void YControl::SetTabletMode(bool on) { TabletMode() = on; }

void YControl::SetPluginKeyboardInput(bool on) { PluginKeyboardInput() = on; }

// Switches between the work area and the rectangle the window had before. A call that changes
// nothing returns first; otherwise a second maximizing would overwrite restoreRect with the
// maximized rectangle.
void YControl::SetMaximized(bool on) {
  YControl* root = window;
  if (root->maximized == on) return;
  YWindowSystem* system = GetWindowSystem();
  if (on) {
    const YPoint at = root->screenPosition;
    // Saved with its last pixel included: a width of 800 at x 100 is kept as 100 to 899, and the
    // +1 on restoring gives 800 again.
    root->restoreRect = {at.x, at.y, at.x + root->size.width - 1, at.y + root->size.height - 1};
    root->maximized = true;
    if (system == nullptr) return;
    const YRect area = system->GetWindowWorkArea(*root);
    root->screenPosition = {area.left, area.top};
    root->ResizeWindow({area.right - area.left + 1, area.bottom - area.top + 1});
  } else {
    root->maximized = false;
    root->screenPosition = {root->restoreRect.left, root->restoreRect.top};
    root->ResizeWindow({root->restoreRect.right - root->restoreRect.left + 1,
                        root->restoreRect.bottom - root->restoreRect.top + 1});
  }
  root->ApplyWindowRect();
}

// Returns the edges a press at this point would drag, or 0. Collapsed and maximized windows have
// none, nor do those without a resizable axis.
std::uint8_t YControl::HitTestResizeBorder(YPoint point) {
  YControl* root = window;
  const bool resizableX = root->HasFlag(flags::kResizableX);
  const bool resizableY = root->HasFlag(flags::kResizableY);
  if (root->IsCollapsed() || (!resizableX && !resizableY) || root->IsWindowMaximized()) return 0;
  YStyle* scaled = GetStyle();
  const std::int32_t f = scaled != nullptr ? scaled->ScaleX(GetResizeBorderWidth()) : GetResizeBorderWidth();
  const YSize extent = root->GetEffectiveSize();
  const std::int32_t dx = std::min(point.x, extent.width - point.x);
  const std::int32_t dy = std::min(point.y, extent.height - point.y);
  // The border is wide near the corners and a quarter as wide elsewhere. With f 8 in a 400 by 300
  // window, 397, 295 is near the corner and hits right and bottom; 397, 150 gets a band of 2 and
  // hits nothing.
  const std::int32_t band = dx <= f && dy <= f ? f : f / 4;
  const bool embedded = root->HasFlag(flags::kEmbedded);
  std::uint8_t edges = 0;
  if (resizableX) {
    if (point.x > extent.width - band) {
      // The far edges go first, so they win where the bands overlap in a tiny window. The near
      // edges are left out when embedded, because dragging them would move the window and its host
      // places it.
      edges |= kEdgeRight;
    } else if (!embedded && point.x < band) {
      edges |= kEdgeLeft;
    }
  }
  if (resizableY) {
    if (point.y > extent.height - band) {
      edges |= kEdgeBottom;
    } else if (!embedded && point.y < band) {
      edges |= kEdgeTop;
    }
  }
  // A child that takes input at this point goes before the border, so controls at the window's
  // edge stay usable.
  if (edges != 0 && root->HitTestChild(point, true) != nullptr) return 0;
  return edges;
}

// Gets the left presses that no control used and returns 1 if one starts a drag. The border is
// tried before the caption, so the caption's outer rim resizes.
std::int32_t YControl::OnUnhandledEvent(YInputEvent* event) {
  if (!IsWindow() || event->type != YInputEvent::kLeftDown) return 0;
  const YPoint point{event->x, event->y};
  if (!IsCollapsed() && (HasFlag(flags::kResizableX) || HasFlag(flags::kResizableY))) {
    if (const std::uint8_t edges = HitTestResizeBorder(point)) {
      StartResize(point, edges);
      return 1;
    }
  }
  if (!HasFlag(flags::kMovable) || HasFlag(flags::kEmbedded)) return 0;
  // The style says where dragging moves the window: its caption bar.
  YStyle* scaled = GetStyle();
  if (scaled == nullptr || !scaled->IsInCaption(*this, {point.x - windowPosition.x, point.y - windowPosition.y}))
    return 0;
  // Whatever still holds the mouse lets go first, since StartMove captures it for the root.
  ReleaseCaptureChain();
  StartMove(point);
  return 1;
}

void YControl::StartMove(YPoint point) {
  YControl* root = window;
  if (root->IsWindowMaximized()) return;
  YWindowSystem* system = GetWindowSystem();
  if (system != nullptr && root->HasNativeWindow()) {
    const YRect rect = system->GetWindowRect(*root);
    // The move is reckoned from where the window really is, so the stored position is refreshed
    // before it starts.
    root->screenPosition = {rect.left, rect.top};
    // If the system runs the move itself, no drag state is set, and ContinueWindowDrag and
    // EndWindowDrag have nothing to do for it.
    if (system->BeginNativeMove(*root)) return;
  }
  root->grabPoint = point;
  root->SetFlag(flags::kBeingMoved, true);
  root->SetFlag(flags::kWindowDragRunning, true);
  root->SetCapture();
}

// Prepares a resize: frees the mouse, notes the grab offset, and computes the first rectangle,
// which is shown as a frame where the window does not follow the pointer live.
void YControl::StartResize(YPoint point, std::uint8_t edges) {
  YControl* root = window;
  root->ReleaseCaptureChain();
  // hoverChild is cleared before the control hears of it, so a handler that looks at the root no
  // longer finds the old one.
  if (YControl* hovered = std::exchange(root->hoverChild, nullptr)) hovered->OnMouseLeave();
  const YSize extent = root->GetEffectiveSize();
  // Keeps the edge from jumping to the pointer: a press at 397 in a window 400 wide notes 3, and
  // the pointer at 450 then gives a width of 453.
  ResizeGrabOffset() = {(edges & (kEdgeLeft | kEdgeRight)) != 0 ? extent.width - point.x : 0,
                        (edges & (kEdgeTop | kEdgeBottom)) != 0 ? extent.height - point.y : 0};
  if (root->IsWindowMaximized()) return;
  YWindowSystem* system = GetWindowSystem();
  if (system != nullptr && root->HasNativeWindow()) {
    const YRect rect = system->GetWindowRect(*root);
    root->screenPosition = {rect.left, rect.top};
  }
  // Must be set before ComputeResizeRect, which reads it. A nonzero value also marks the resize as
  // running.
  root->resizeEdges = edges;
  root->ComputeResizeRect(point);
  // Without capability bit 0x02 the window keeps its size during the drag; a frame shows the size
  // to come, and EndWindowDrag applies it.
  if (system != nullptr && (system->GetCapabilities() & 0x02) == 0 && root->HasNativeWindow()) {
    root->newSize = root->ConstrainResize(root->newSize);
    system->DrawDragFrame(*root, root->grabPoint.x, root->grabPoint.y, root->newSize.width, root->newSize.height, true);
  }
  root->SetFlag(flags::kWindowDragRunning, true);
  root->SetCapture();
}

// Writes the new top left corner to grabPoint and the new size to newSize, leaving the window
// itself alone. The point is relative to the window, so each call starts from its present position
// and extent.
void YControl::ComputeResizeRect(YPoint point) {
  YControl* root = window;
  const YPoint at = root->screenPosition;
  const YSize extent = root->GetEffectiveSize();
  const YPoint offset = ResizeGrabOffset();
  const std::uint8_t edges = root->resizeEdges;
  auto axis = [](std::int32_t start, std::int32_t length, std::int32_t pointer, std::int32_t grab, bool nearEdge,
                 bool farEdge, bool resizable, std::int32_t minimum, std::int32_t maximum, std::int32_t& newStart,
                 std::int32_t& newLength) {
    newStart = start;
    newLength = length;
    if (nearEdge) {
      // Left or top edge: start 100, length 400 and pointer 30 give 130 and 370. With a minimum of
      // 380 the result is 120 and 380, and the far edge stays at 500.
      newStart = start + pointer;
      newLength = length - pointer;
      if (newLength < minimum) {
        // The far edge stays where it is.
        newStart = start + length - minimum;
        newLength = minimum;
      }
    } else if (farEdge) {
      newLength = pointer + grab;
    }
    // An axis that is not resizable takes its minimum. The inner max keeps the upper bound from
    // falling below the lower one, which std::clamp does not allow, so a maximum of 0 acts as the
    // minimum.
    newLength = resizable ? std::clamp(newLength, minimum, std::max(minimum, maximum)) : minimum;
  };
  axis(at.x, extent.width, point.x, offset.x, (edges & kEdgeLeft) != 0, (edges & kEdgeRight) != 0,
       root->HasFlag(flags::kResizableX), root->minimalSize.width, root->maximalSize.width, root->grabPoint.x,
       root->newSize.width);
  axis(at.y, extent.height, point.y, offset.y, (edges & kEdgeTop) != 0, (edges & kEdgeBottom) != 0,
       root->HasFlag(flags::kResizableY), root->minimalSize.height, root->maximalSize.height, root->grabPoint.y,
       root->newSize.height);
}

// Carries out what ComputeResizeRect worked out. The position is stored before ApplyWindowRect, so
// that corner and size reach the native window together.
void YControl::ApplyResize() {
  YControl* root = window;
  root->newSize = root->ConstrainResize(root->newSize);
  if (root->HasFlag(flags::kEmbedded)) {
    // The host places the window; only the size changes.
    root->SetSize(root->newSize);
    return;
  }
  root->screenPosition = root->grabPoint;
  root->ResizeWindow(root->newSize);
  root->ApplyWindowRect();
}

// Carries on a running move or resize for a new pointer position. False means no drag is running
// and the event is free for others.
bool YControl::ContinueWindowDrag(YPoint point) {
  YControl* root = window;
  YWindowSystem* system = GetWindowSystem();
  if (root->HasFlag(flags::kBeingMoved)) {
    // The position on the screen is used, because the point is relative to a window that is itself
    // moving. Cursor 700, 300 with a grab point of 40, 10 puts the window at 660, 290.
    const YPoint screen = root->GetScreenCursorPosition();
    root->screenPosition = {screen.x - root->grabPoint.x, screen.y - root->grabPoint.y};
    root->ApplyWindowRect();
    return true;
  }
  if (root->resizeEdges == 0) return false;
  const bool follows = system == nullptr || (system->GetCapabilities() & 0x02) != 0;
  if (follows) {
    root->ComputeResizeRect(point);
    root->ApplyResize();
  } else if (root->HasNativeWindow()) {
    // The frame drawn last is removed first, while grabPoint and newSize still describe it;
    // ComputeResizeRect then overwrites both.
    root->newSize = root->ConstrainResize(root->newSize);
    system->DrawDragFrame(*root, root->grabPoint.x, root->grabPoint.y, root->newSize.width, root->newSize.height, false);
    root->ComputeResizeRect(point);
    root->newSize = root->ConstrainResize(root->newSize);
    system->DrawDragFrame(*root, root->grabPoint.x, root->grabPoint.y, root->newSize.width, root->newSize.height, true);
  }
  return true;
}

// Ends the drag and gives the mouse back. A move has been applied along the way; a resize is
// worked out once more for the release point and applied here.
bool YControl::EndWindowDrag(YPoint point) {
  YControl* root = window;
  YWindowSystem* system = GetWindowSystem();
  if (root->HasFlag(flags::kBeingMoved)) {
    root->SetFlag(flags::kBeingMoved, false);
    root->SetFlag(flags::kWindowDragRunning, false);
    root->ReleaseCaptureChain();
    return true;
  }
  if (root->resizeEdges == 0) return false;
  const bool follows = system == nullptr || (system->GetCapabilities() & 0x02) != 0;
  if (!follows && root->HasNativeWindow())
    system->DrawDragFrame(*root, root->grabPoint.x, root->grabPoint.y, root->newSize.width, root->newSize.height, false);
  root->ComputeResizeRect(point);
  root->ApplyResize();
  root->Invalidate();
  // Painted at once, so the window shows its new size without waiting for the next regular flush.
  if (system != nullptr && root->HasNativeWindow() && root->HasFlag(flags::kLaidOut)) {
    root->FlushInvalidation();
    system->PaintNow(*root);
  }
  // Cleared after the last ComputeResizeRect, which still needs the edges; from here on the resize
  // no longer counts as running.
  root->resizeEdges = 0;
  root->SetFlag(flags::kWindowDragRunning, false);
  root->ReleaseCaptureChain();
  return true;
}

// A root answers by its resize border, a clickable control with 4. A control flagged
// kTakesParentCursor passes the question up, with the point moved into the parent's coordinates:
// 5, 5 in a child at 30, 20 becomes 35, 25.
std::int32_t YControl::GetCursorShape(YPoint point) {
  if (IsWindow()) return CursorForEdges(HitTestResizeBorder(point));
  if (HasFlag(flags::kClickable)) return 4;
  if (HasFlag(flags::kTakesParentCursor) && parent != nullptr)
    return parent->GetCursorShape({point.x + position.x, point.y + position.y});
  return 0;
}

void YControl::ShowCursorId(std::int32_t id, YCursorImage* image) {
  YWindowSystem* system = GetWindowSystem();
  if (system != nullptr && window->HasNativeWindow()) system->SetCursorShape(*window, image, id);
}

// Picks the cursor by rank: a running drag first, then the manager's busy cursor, then the
// control's own shape. An inactive window gets 0, apart from the hosted case below.
void YControl::UpdateCursor(YPoint point) {
  if (!window->HasNativeWindow()) return;
  YControlDrag& drag = YControlDrag::Get();
  YWindows* manager = YWindows::Get();
  std::int32_t id = 0;
  if (drag.IsRunning()) {
    // The control under the pointer decides: 14 if it accepts the dragged data, 15 if not.
    id = OnDragOver(drag.GetSource(), YString(drag.GetData()), point) != 0 ? 14 : 15;
  } else if (manager != nullptr && manager->GetBusyCursor() != -1) {
    id = manager->GetBusyCursor();
  } else if (window->HasFlag(flags::kActive) || (window->HasFlag(flags::kHostedChild) && !PluginKeyboardInput())) {
    id = GetCursorShape(point);
    // A control that leaves the cursor to what lies behind it asks its later siblings.
    for (const YControl* asked = this; id == -1;) {
      const YControl* above = asked->parent;
      // Siblings share one parent, so the point in the parent's coordinates stays right throughout
      // the loop. Each step moves on to a later sibling, which is why the loop ends; with none
      // left the shape is 0.
      YControl* behind =
          above != nullptr ? asked->HitTestNextSibling({point.x + position.x, point.y + position.y}, true) : nullptr;
      if (behind == nullptr) {
        id = 0;
        break;
      }
      id = behind->GetCursorShape({point.x + position.x - behind->position.x, point.y + position.y - behind->position.y});
      asked = behind;
    }
  }
  ShowCursorId(id, nullptr);
}

// Finds the first control after this one in the parent's list that lies under the point, given in
// the parent's coordinates. Hidden and mouse-transparent siblings are skipped, and for input also
// those that are disabled or take none.
YControl* YControl::HitTestNextSibling(YPoint point, bool forInput) const {
  if (parent == nullptr) return nullptr;
  const auto& siblings = parent->children;
  auto it = std::find(siblings.begin(), siblings.end(), this);
  if (it == siblings.end()) return nullptr;
  for (++it; it != siblings.end(); ++it) {
    YControl* sibling = *it;
    if (!sibling->IsShown() || sibling->HasFlag(flags::kMouseTransparent)) continue;
    if (forInput && (!sibling->IsEnabledInTree() || !sibling->HasFlag(flags::kAcceptsInput))) continue;
    if (ContainsPoint(*sibling, {point.x - sibling->position.x, point.y - sibling->position.y})) return sibling;
  }
  return nullptr;
}

YPoint YControl::GetScreenCursorPosition() const {
  YWindowSystem* system = GetWindowSystem();
  return system != nullptr && window->HasNativeWindow() ? system->GetCursorScreenPosition() : YPoint{};
}

// GetCursorPosition is relative to the window; subtracting windowPosition makes it relative to
// this control.
YPoint YControl::GetCursorPositionInControl() const {
  if (!window->HasNativeWindow()) return {};
  const YPoint at = GetCursorPosition();
  return {at.x - windowPosition.x, at.y - windowPosition.y};
}

// Moves the pointer to a point in this control and returns where the caller should take it to be:
// the point itself, or the fallback if it was not moved.
YPoint YControl::SetCursorPosition(YPoint point, YPoint fallback, bool keep) {
  YWindowSystem* system = GetWindowSystem();
  if (keep || TabletMode() || system == nullptr || !window->HasNativeWindow()) return fallback;
  if (!system->WarpCursor(*window, {point.x + windowPosition.x, point.y + windowPosition.y})) return fallback;
  // The dispatch scope may hold the position from before the jump; without this, MakePointerEvent
  // would go on handing it out during the same event.
  ControlDispatchScope::ForgetPointer();
  return point;
}

// Takes window coordinates: the subtraction here cancels the addition in the other overload.
void YControl::SetCursorPosition(std::int32_t x, std::int32_t y) {
  SetCursorPosition(YPoint{x - windowPosition.x, y - windowPosition.y}, {}, false);
}

// Builds an event of the given type with the present pointer position and modifiers, addressed to
// the root window. Without a native window both keep their defaults.
YInputEvent YControl::MakePointerEvent(std::int32_t type) const {
  YInputEvent event;
  event.type = type;
  event.target = window;
  // Every hover change of a derived control makes one: the window system is looked up once for
  // both questions, and asked once for all the changes of one dispatched event. Every path returns
  // the one event, so it is built in the caller's place.
  YWindowSystem* system = window->HasNativeWindow() ? GetWindowSystem() : nullptr;
  if (system == nullptr) return event;
  ControlDispatchScope* scope = ControlDispatchScope::For(*this);
  if (scope == nullptr) {
    const YPoint at = system->GetCursorWindowPosition(*window);
    SetPointer(event, at, system->GetKeyModifiers());
    return event;
  }
  // The first event made within a scope fills it, and later ones reuse the values, so all hover
  // changes from one input see the same position.
  if (!scope->pointerKnown) {
    scope->pointer = system->GetCursorWindowPosition(*window);
    scope->modifiers = system->GetKeyModifiers();
    scope->pointerKnown = true;
  }
  SetPointer(event, scope->pointer, scope->modifiers);
  return event;
}

// The flag and the parent's hoverChild are set before the event goes out, so a handler already
// finds this control hovered.
void YControl::OnMouseEnter() {
  SetFlag(flags::kHovered, true);
  if (parent != nullptr) parent->hoverChild = this;
  if (IsWindow() && HasNativeWindow()) {
    // Leaving the native window is something the system must report, so the root asks for that as
    // soon as the pointer enters.
    if (YWindowSystem* system = GetWindowSystem()) system->TrackMouseLeave(*this, true);
  }
  DeliverPointerChange(YInputEvent::kMouseEnter);
}

// Clears the hover state when the pointer has left the native window. A capturing child goes first
// and does the same for its own branch.
void YControl::OnPointerLeftWindow() {
  if (captureChild != nullptr) captureChild->OnPointerLeftWindow();
  captureChild = nullptr;
  for (YControl* control = this; control != nullptr;) {
    control->SetFlag(flags::kHovered, false);
    // Reads the next link and cuts it in one step, so the walk goes down the whole hover chain and
    // leaves none of it behind.
    control = std::exchange(control->hoverChild, nullptr);
  }
  YInputEvent left = MakePointerEvent(YInputEvent::kMouseLeave);
  // Sent after the chain is cleared, so handlers find nothing hovered; UpdateMouseHover then works
  // out the hover state anew.
  DispatchEvent(&left);
  UpdateMouseHover();
}
