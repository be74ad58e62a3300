// The XY pad's input: relative drags, resets, wheel and keys.

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "gui/controls/base/ExecuteOnChange.h"
#include "gui/controls/base/VirtualKeys.h"
#include "gui/controls/base/YControlFlags.h"
#include "gui/controls/standard/YXYPad.h"
#include "gui/windows/CursorKinds.h"
#include "values/YValue.h"

namespace {

using namespace virtual_keys;

// Below 201 pixels a drag moves as on a pad of 200, so small pads are not twitchy.
constexpr double kMinimalDragLength = 200.0;

}  // namespace

// The dividing line leaves the top right corner at 45 degrees, so it is the diagonal only on a
// square pad. On a pad of 0..199 by 0..99, the point (100, 60) gives 60 < 99 and counts as upper
// left, while (150, 60) gives 60 < 49 and does not.
bool YXYPad::InUpperLeftHalf(YPoint point) {
  const YRect pad = GetPadRect();
  return point.y - pad.top < pad.right - point.x;
}

void YXYPad::StartDrag(YPoint point, const YInputEvent& event) {
  padFlags |= kDragging;
  anchor = point;
  // Kept so that Backspace or Escape can restore both values in OnKeyDown. The editor's "maximum"
  // slot holds Y throughout this class.
  startX = GetValue()->GetNormalized();
  startY = GetMaximum()->GetNormalized();
  // Locks left from the previous drag must go first. They are chosen once, at the press, so
  // pressing or releasing Alt during the drag changes nothing.
  padFlags = std::uint8_t(padFlags & ~(kXLocked | kYLocked));
  if (event.Holds(YInputEvent::kAlt)) padFlags |= InUpperLeftHalf(point) ? kXLocked : kYLocked;
}

// Adds the movement since the anchor to the current values, not to the values at the press. The
// anchor must therefore be renewed after each move, or the same distance would count again. On a
// pad 100 pixels wide, 20 pixels to the right give dx = -20 and w = 200, so X rises by 0.1, or by
// 0.02 with Control held.
void YXYPad::DragTo(YPoint point, const YInputEvent& event) {
  const YRect pad = GetPadRect();
  const double w = std::max(kMinimalDragLength, double(pad.right - pad.left + 1));
  const double h = std::max(kMinimalDragLength, double(pad.bottom - pad.top + 1));
  double dx = double(anchor.x) - point.x;
  double dy = double(anchor.y) - point.y;
  if (event.Holds(YInputEvent::kControl) || HasFlag(flags::kMiddleHeld)) {
    dx *= 0.2;
    dy *= 0.2;
  }
  double x = GetValue()->GetNormalized();
  double y = GetMaximum()->GetNormalized();
  if ((padFlags & kXLocked) == 0) x -= dx / w;
  if ((padFlags & kYLocked) == 0) y += (lookFlags & kInvertY) != 0 ? dy / h : -dy / h;
  // The circle limits X and Y together, so both new coordinates must be known before either is
  // written.
  const YPointF kept = (lookFlags & kCircular) != 0 ? KeepInCircle({x, y}) : YPointF{x, y};
  SetNormalized(kept.x, false);
  SetNormalized(kept.y, true);
  // Put back on the anchor the drag is endless; a touch or pen never warps the pointer.
  if (point.x != anchor.x || point.y != anchor.y) anchor = WarpPointerBack(anchor, point, event);
}

void YXYPad::OnRightUp(YPoint point, const YInputEvent& event) {
  padFlags = std::uint8_t(padFlags & ~kDragging);
  // Control inverts the setting: it suppresses the reset where a right click resets, and causes it
  // where a right click does not.
  if (RightClickResetsValue() != event.Holds(YInputEvent::kControl)) {
    if (!event.Holds(YInputEvent::kAlt)) {
      GetValue()->SetDefault();
      GetMaximum()->SetDefault();
    } else if (InUpperLeftHalf(point)) {
      GetMaximum()->SetDefault();
    } else {
      GetValue()->SetDefault();
    }
  }
  ExecuteOnChange(*this);
  Actualise();
}

std::int32_t YXYPad::OnKeyDown(YInputEvent* event, YPoint point) {
  const std::int32_t fine = event->Holds(YInputEvent::kControl) ? 1 : 10;
  switch (event->key) {
    case kBackspace:
    case kEscape:
      // Outside a drag these keys belong to the base editor. During one, the anchor and the locks
      // stay as they are, and DragTo goes on from the restored values.
      if (!IsDragging()) return YValueEditor::OnEvent(event);
      // Back to where the drag began; the drag goes on.
      GetValue()->SetNormalized(startX);
      GetMaximum()->SetNormalized(startY);
      ExecuteOnChange(*this);
      Actualise();
      return 1;
    // Home and End act on one value, chosen by the half the pointer is in: Y in the upper left, X
    // otherwise.
    case kEnd: SetNormalized(1.0, InUpperLeftHalf(point)); return 1;
    case kHome: SetNormalized(0.0, InUpperLeftHalf(point)); return 1;
    case kLeft: Step(-fine, false); return 1;
    case kRight: Step(fine, false); return 1;
    case kUp: Step(fine, true); return 1;
    case kDown: Step(-fine, true); return 1;
    default: return YValueEditor::OnEvent(event);
  }
}

std::int32_t YXYPad::OnEvent(YInputEvent* event) {
  // The handlers below use both values without a null test, so this check has to come first.
  if (IsInert()) return YControl::OnEvent(event);
  // This local hides the member of the same name, which holds the axes' crossing point.
  const YPoint origin = GetWindowPosition();
  const YPoint point{event->x - origin.x, event->y - origin.y};
  const bool textEntry = HasEditorFlag(kOffersTextEntry);
  switch (event->type) {
    case YInputEvent::kLeftDown:
      padFlags = std::uint8_t(padFlags & ~kDragging);
      // No drag starts here, and that is how the matching release knows to open the text editor
      // instead of ending a drag.
      if (textEntry && event->Holds(YInputEvent::kShift)) return 1;
      StartDrag(point, *event);
      return 1;
    case YInputEvent::kRightDown:
    case YInputEvent::kRightDoubleClick: return 1;
    case YInputEvent::kLeftUp:
      if (!HasFlag(flags::kLeftHeld)) return 1;
      WarpPointerBack(point, point, *event);
      if (IsDragging())
        padFlags = std::uint8_t(padFlags & ~kDragging);
      else if (textEntry && event->Holds(YInputEvent::kShift))
        EditByText(InUpperLeftHalf(point));
      return 1;
    case YInputEvent::kRightUp: OnRightUp(point, *event); return 1;
    case YInputEvent::kLeftDoubleClick:
      padFlags = std::uint8_t(padFlags & ~kDragging);
      if (!textEntry) return YValueEditor::OnEvent(event);
      EditByText(InUpperLeftHalf(point));
      return 1;
    case YInputEvent::kMouseMove:
      if (!IsDragging()) return YValueEditor::OnEvent(event);
      DragTo(point, *event);
      return 1;
    case YInputEvent::kWheel: {
      if ((event->modifiers & (YInputEvent::kControl | YInputEvent::kAlt | YInputEvent::kShift)) != 0)
        return YValueEditor::OnEvent(event);
      const std::int32_t delta = event->wheelDelta;
      // Whole notches count by 120, and a smaller movement still counts as one step in its
      // direction. A delta of 240 gives 2 and so Step(8), while -30 gives -1 and so Step(-4).
      const std::int32_t steps = std::abs(delta) >= 120 ? delta / 120 : (delta > 0) - (delta < 0);
      Step(4 * steps, InUpperLeftHalf(point));
      return 1;
    }
    case YInputEvent::kKeyDown: return OnKeyDown(event, point);
    case YInputEvent::kKeyUp:
      // Swallows the releases of the keys OnKeyDown handled, which relies on End, Home and the
      // arrows having consecutive codes.
      if (event->key >= kEnd && event->key <= kDown) return 1;
      if ((event->key == kBackspace || event->key == kEscape) && IsDragging()) return 1;
      return YValueEditor::OnEvent(event);
    case YInputEvent::kFocusLost:
      // Losing the focus ends the drag but keeps the values reached so far.
      padFlags = std::uint8_t(padFlags & ~kDragging);
      return YValueEditor::OnEvent(event);
    default: return YValueEditor::OnEvent(event);
  }
}

std::int32_t YXYPad::GetCursorShape(YPoint) {
  if (HasEditorFlag(kOffersTextEntry) && GetWindow()->HasNativeWindow() &&
      (GetKeyModifiers() & YInputEvent::kShift) != 0)
    return kCursorHand;
  return IsDragging() ? kCursorHidden : kCursorMove;
}
