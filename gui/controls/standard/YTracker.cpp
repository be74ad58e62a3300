/*
 * Turns pointer, wheel and key events into changes of one or two normalized values on a horizontal
 * slider. OnEvent makes the pointer relative to the control and dispatches; a press then becomes a
 * tap, a fine drag, a text entry request or a position drag. The choice is kept in dragState,
 * which moves, releases, keys and the cursor shape read later. RememberStart has to run before a
 * drag changes anything, because Escape and Backspace go back to what it stored. Whether
 * GetMaximum() is null decides between the single and the interval behaviour throughout.
 */
#include "gui/controls/standard/YTracker.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "gui/controls/base/ControlHelpExport.h"
#include "gui/controls/base/ExecuteOnChange.h"
#include "gui/controls/base/VirtualKeys.h"
#include "gui/controls/standard/ControlHitTest.h"
#include "gui/styles/StyleVocabulary.h"
#include "gui/styles/YStyle.h"
#include "gui/windows/CursorKinds.h"
#include "values/YValue.h"

namespace {

using namespace virtual_keys;

// Alt without Ctrl and Shift.
bool AltAlone(const YInputEvent& event) { return (event.modifiers & YInputEvent::kModifierKeys) == YInputEvent::kAlt; }

const char* const kDescription =
    "Slider is an alternative to knob control, which is used by dragging the handle horizontally. This way it is "
    "quicker to set the value roughly, but fine tuning is needed to get higher accuracy.";

// The usage lines; those that need the text entry say so.
struct HelpLine {
  bool needsTextEntry;
  const char* text;
};

// Used when there is a top limit. ExportHelp emits the lines in table order, so the order here is
// the order in the help.
const HelpLine kIntervalHelp[] = {
    {false, "<control>Click and drag using the left mouse button</control> to change the bottom limit."},
    {true, "<control>Shift + left mouse button or double-click</control> lets you edit the bottom value as text. "
           "You can use the virtual keyboard or type on your computer keyboard."},
    {false, "<control>Click and drag using the right mouse button</control> to change the top limit."},
    {true, "<control>Shift + right mouse button or double-click</control> lets you edit the top value as text. You "
           "can use the virtual keyboard or type on your computer keyboard."},
    {false, "<control>Mouse wheel</control>, <control>arrow keys</control> and vertical drag using <control>middle "
            "mouse button</control> or using <control>left mouse button while holding Ctrl</control> modifies the "
            "bottom limit more precisely."},
    {false, "<control>Esc or Backspace keys</control> restore the original value when either one is pressed during "
            "dragging."},
    {false, "<control>Home key</control> configures the minimal possible value, conversely <control>End "
            "key</control> sets the maximal one to the bottom limit. Hold <control>Alt key</control> to apply "
            "remarked tasks to the top limit."},
    {false, "<control>Alt + press then release</control> measures the time between the press and the release and "
            "applies it as time/frequency tap. Usable only for certain values of course."},
};

const HelpLine kTrackerHelp[] = {
    {false, "<control>Click and drag using the left mouse button</control> to change the value."},
    {false, "<control>Right mouse button</control> shows a menu with additional options. Hold "
            "<control>ctrl/cmd</control> to select the default value."},
    {false, "<control>Mouse wheel</control>, <control>arrow keys</control> and vertical drag using <control>middle "
            "mouse button</control> or using <control>left mouse button while holding Ctrl</control> modifies the "
            "value more precisely."},
    {false, "<control>Home key</control> configures the minimal possible value, conversely <control>end "
            "key</control> setups the maximal one."},
    {false, "<control>Esc or Backspace keys</control> restore the original value when either one is pressed during "
            "dragging."},
    {true, "<control>Shift + left mouse button or double-click</control> lets you edit the value as text. You can "
           "use the virtual keyboard or type on your computer keyboard."},
    {false, "<control>Alt + press then release</control> measures the time between the press and the release and "
            "applies it as a time/frequency tap. Usable only for certain values of course."},
};

}  // namespace

// A null maximum gives the plain tracker, a non-null one the interval tracker. The layout keeps
// its horizontal ratio and gets 0 vertically.
YTracker::YTracker(YControl* parent, const YString& name, YValue* value, bool ownsValue, YValue* maximum,
                   bool ownsMaximum)
    : YValueEditor(parent, name, value, ownsValue, maximum, ownsMaximum) {
  SetControlType(style::kLookTracker);
  SetLayoutRatio(GetLayoutRatioX(), 0);
  SetOpacityMetric(kMetricOpacity);
  SetColorMetric(kMetricTint);
}

// Without a style each column maps to 0.0, so a position drag would then set the lowest position.
double YTracker::FractionAt(std::int32_t x) const {
  YStyle* scaled = GetStyle();
  return scaled != nullptr ? scaled->TrackerPositionToValue(*this, x) : 0.0;
}

bool YTracker::InText(YPoint point) const {
  YStyle* scaled = GetStyle();
  return scaled != nullptr && InsideRect(scaled->GetTrackerValueButtonRect(*this), point);
}

// When the editor offers no text entry this is false even with Shift held, and a Shift press goes
// on to start an ordinary position drag.
bool YTracker::IsTextEntryGesture(const YInputEvent& event, YPoint point) const {
  return HasEditorFlag(kOffersTextEntry) && (event.Holds(YInputEvent::kShift) || InText(point));
}

// Other modifiers may be held along with Alt. With a single value the result is false, so Alt
// leaves keys and fine drags on the bottom value.
bool YTracker::ForTop(const YInputEvent& event) const {
  return event.Holds(YInputEvent::kAlt) && GetMaximum() != nullptr;
}

// Stores normalized positions, which OnKeyDown hands back to SetNormalized unchanged. A value that
// is absent leaves its stored position as it was.
void YTracker::RememberStart() {
  if (GetValue() != nullptr) startPosition = GetValue()->GetNormalized();
  if (GetMaximum() != nullptr) startMaximum = GetMaximum()->GetNormalized();
}

// Assigns the whole state instead of adding a bit, so a position drag that was running ends here.
void YTracker::StartFineDrag(YPoint point) {
  dragState = kFineDrag;
  reference = point;
}

// Up raises the value, since y grows downwards. At a drag scale of 1, moving from y 100 to y 97
// gives 4 * 3 = 12 steps; at a scale of 4 the same move gives 3.
void YTracker::FineDragTo(YPoint point, const YInputEvent& event) {
  // Limited before rounding: a tiny scale must not leave the integers.
  const double moved = 4.0 * (double(reference.y) - double(point.y)) / GetDragScale();
  // Halves round away from zero: at a scale of 8 one pixel up is 0.5 and becomes 1 step, one pixel
  // down becomes -1.
  const auto steps = std::int32_t(std::lround(std::clamp(moved, -1.0e9, 1.0e9)));
  if (steps != 0) {
    // Read again on each move, so pressing or releasing Alt in the middle of a fine drag switches
    // the limit being moved.
    const bool top = ForTop(event);
    if (YValue* target = Target(top)) {
      // Actualise depends on WheelStep returning true, while the change notification goes out for
      // any nonzero step count.
      if (target->WheelStep(steps)) Actualise();
      ExecuteOnChange(*this);
    }
  }
  // The pointer goes back where the drag measures from; a pen, tablet mode or a refused warp
  // leaves it, and the reference follows it.
  if (point.x != reference.x || point.y != reference.y)
    reference = WarpPointerBack(reference, point, event);
}

// The order of the tests sets the priority: Alt beats Ctrl, and Ctrl beats Shift or a press on the
// value text. Ctrl + Alt therefore starts a tap, not a fine drag.
void YTracker::OnLeftDown(const YInputEvent& event, YPoint point) {
  dragState = std::uint8_t(dragState & ~kFineDrag);
  if (event.Holds(YInputEvent::kAlt)) {
    if (GetValue() != nullptr) StartTap();
    return;
  }
  // Must come before SetNormalized below, or Escape would restore the position the press itself
  // had just set.
  RememberStart();
  if (event.Holds(YInputEvent::kControl)) {
    StartFineDrag(point);
    return;
  }
  // Nothing starts here; the text entry opens in OnLeftUp, which repeats this test with the
  // modifiers and the pointer at the release.
  if (IsTextEntryGesture(event, point)) return;
  dragState = std::uint8_t(dragState | kPositionDrag);
  // The handle jumps to the pointer on the press, without waiting for a move.
  SetNormalized(FractionAt(point.x), false);
}

// With a top limit the press starts a drag of that limit; without one it resets the value or shows
// the menu at once. Unlike the left button, Alt must be the sole modifier for a tap, so Shift +
// Alt counts as a text entry gesture where text entry is offered.
void YTracker::OnRightDown(const YInputEvent& event, YPoint point) {
  if (AltAlone(event)) {
    if (GetMaximum() != nullptr) StartTap();
    return;
  }
  if (IsTextEntryGesture(event, point)) return;
  if (GetMaximum() == nullptr) {
    ResetOrShowMenu(&event);
    return;
  }
  RememberStart();
  dragState = kPositionDrag;
  SetNormalized(FractionAt(point.x), true);
}

// A release without the held flag is ignored. One that ends a position drag does nothing more, so
// Shift or Alt pressed during that drag neither opens the text entry nor ends a tap.
void YTracker::OnLeftUp(const YInputEvent& event, YPoint point) {
  if (!HasFlag(flags::kLeftHeld)) return;
  // Read before the bit is cleared at the end, so that releasing a fine drag over the value text
  // does not open the text entry.
  const bool fine = (dragState & kFineDrag) != 0;
  if ((dragState & kPositionDrag) != 0) {
    dragState = 0;
    return;
  }
  if (!fine && IsTextEntryGesture(event, point)) {
    EditByText(false);
  } else if (event.Holds(YInputEvent::kAlt)) {
    EndTap(GetValue());
  }
  dragState = std::uint8_t(dragState & ~kFineDrag);
}

void YTracker::OnRightUp(const YInputEvent& event, YPoint point) {
  if (!HasFlag(flags::kRightHeld)) return;
  // Without a top limit a right press starts no drag, so the state is left alone here.
  if (GetMaximum() != nullptr) {
    dragState = std::uint8_t(dragState & ~kFineDrag);
    if ((dragState & kPositionDrag) != 0) {
      dragState = 0;
      return;
    }
  }
  if (AltAlone(event)) {
    EndTap(GetMaximum());
  } else if (IsTextEntryGesture(event, point)) {
    EditByText(true);
  }
}

// Escape and Backspace belong to the tracker while a drag runs and go to the base otherwise. Other
// keys are offered to StepByKey first, with Alt choosing the top limit, and reach the base when it
// declines them.
std::int32_t YTracker::OnKeyDown(YInputEvent* event) {
  switch (event->key) {
    case kBackspace:
    case kEscape:
      if (dragState == 0) return YValueEditor::OnEvent(event);
      // Both limits back to where the press found them, whichever one the drag moved; the drag
      // goes on from the pointer.
      if (GetValue() != nullptr) GetValue()->SetNormalized(startPosition);
      // dragState is untouched: after a drag from 0.25 to 0.8, Escape gives 0.25, and the next
      // move of a position drag sets the value from the pointer's column again.
      if (GetMaximum() != nullptr) GetMaximum()->SetNormalized(startMaximum);
      ExecuteOnChange(*this);
      Actualise();
      return 1;
    default: return StepByKey(*event, ForTop(*event)) ? 1 : YValueEditor::OnEvent(event);
  }
}

// Returning 1 means the event was handled here; cases that break out of the switch end in the base
// class.
std::int32_t YTracker::OnEvent(YInputEvent* event) {
  const YPoint origin = GetWindowPosition();
  // Event coordinates have the control's window position taken off: x 130 with the control at 100
  // becomes column 30.
  const YPoint point{event->x - origin.x, event->y - origin.y};
  switch (event->type) {
    case YInputEvent::kLeftDown: OnLeftDown(*event, point); return 1;
    case YInputEvent::kRightDown:
      dragState = std::uint8_t(dragState & ~kFineDrag);
      OnRightDown(*event, point);
      return 1;
    // The middle button starts a fine drag whatever modifiers are held, and Alt then picks the
    // limit in FineDragTo.
    case YInputEvent::kMiddleDown:
      RememberStart();
      StartFineDrag(point);
      return 1;
    case YInputEvent::kLeftUp: OnLeftUp(*event, point); return 1;
    case YInputEvent::kRightUp: OnRightUp(*event, point); return 1;
    case YInputEvent::kMiddleUp: dragState = std::uint8_t(dragState & ~kFineDrag); return 1;
    case YInputEvent::kLeftDoubleClick:
      dragState = std::uint8_t(dragState & ~kFineDrag);
      // Alt is tested first, so taps quick enough to arrive as double clicks still start a
      // measurement. Without text entry the second click acts like a plain press.
      if (event->Holds(YInputEvent::kAlt)) {
        if (GetValue() != nullptr) StartTap();
      } else if (HasEditorFlag(kOffersTextEntry)) {
        EditByText(false);
      } else {
        OnLeftDown(*event, point);
      }
      return 1;
    case YInputEvent::kRightDoubleClick:
      dragState = std::uint8_t(dragState & ~kFineDrag);
      if (AltAlone(*event)) {
        if (GetMaximum() != nullptr) StartTap();
      } else if (HasEditorFlag(kOffersTextEntry)) {
        EditByText(true);
      } else {
        OnRightDown(*event, point);
      }
      return 1;
    case YInputEvent::kMouseMove:
      if ((dragState & kFineDrag) != 0) {
        FineDragTo(point, *event);
        return 1;
      }
      if ((dragState & kPositionDrag) != 0) {
        // The button held picks the limit, and left wins when both are down. With neither held the
        // move goes to the base although the drag bit is still set.
        if (HasFlag(flags::kLeftHeld)) {
          SetNormalized(FractionAt(point.x), false);
          return 1;
        }
        if (HasFlag(flags::kRightHeld) && GetMaximum() != nullptr) {
          SetNormalized(FractionAt(point.x), true);
          return 1;
        }
      }
      break;
    case YInputEvent::kWheel:
      // A wheel turn with any modifier held is left to the base.
      if ((event->modifiers & YInputEvent::kModifierKeys) != 0) break;
      StepByWheel(event->wheelDelta);
      return 1;
    case YInputEvent::kKeyDown: return OnKeyDown(event);
    case YInputEvent::kKeyUp:
      // Treats the codes from kEnd to kDown as one run, so it depends on their numeric order in
      // VirtualKeys.h.
      if (event->key >= kEnd && event->key <= kDown) return 1;
      if ((event->key == kBackspace || event->key == kEscape) && (dragState & kFineDrag) != 0) return 1;
      break;
    default:
      break;
  }
  return YValueEditor::OnEvent(event);
}

// The hand is tested before the drag state, so it also shows during a drag while Shift is held or
// the pointer is over the value text. Modifiers are queried directly because no event comes with
// this call.
std::int32_t YTracker::GetCursorShape(YPoint point) {
  if (HasEditorFlag(kOffersTextEntry)) {
    if ((GetKeyModifiers() & YInputEvent::kShift) != 0 || InText(point)) return kCursorHand;
  }
  if ((dragState & kFineDrag) != 0) return kCursorHidden;
  if ((dragState & kPositionDrag) != 0) return kCursorArrow;
  return YValueEditor::GetCursorShape(point);
}

void YTracker::ExportHelp(YXMLItem& node) {
  YControl::ExportHelp(node);
  const bool interval = GetMaximum() != nullptr;
  SetControlHelpNames(node, interval ? "Interval tracker" : "Tracker", kDescription);
  const bool textEntry = HasEditorFlag(kOffersTextEntry);
  // The tables have 8 and 7 lines; a span carries the length, so one loop serves both.
  const std::span<const HelpLine> lines = interval ? std::span<const HelpLine>(kIntervalHelp) : kTrackerHelp;
  for (const HelpLine& line : lines)
    if (textEntry || !line.needsTextEntry) AddControlHelpItem(node, line.text);
}
