/*
 * Handles dragging, clicking, keys and the wheel for a control that edits one value. OnEvent
 * records in the drag flags what a press began, and the release acts on it: it ends a drag or tap,
 * steps the choice, or opens the chooser or text entry. DragTo turns pointer movement into units
 * and units into steps, carrying what is left over between moves. StartDrag must come before
 * DragTo in a left drag, since it clears those leftovers and stores the position Escape returns
 * to.
 */
#include "gui/controls/standard/YValueControl.h"

#include <cmath>
#include <cstdlib>

#include "gui/controls/base/ControlHelpExport.h"
#include "gui/controls/base/ExecuteOnChange.h"
#include "gui/controls/base/VirtualKeys.h"
#include "gui/windows/CursorKinds.h"
#include "storage/tree/YXMLItem.h"
#include "values/YValue.h"

namespace {

using namespace virtual_keys;

// True when the given modifier is the sole one held, so Ctrl + Alt does not match Alt.
bool Exactly(const YInputEvent& event, std::uint8_t modifier) { return (event.modifiers & YInputEvent::kModifierKeys) == modifier; }

// 1000 drag units for the whole range of a value with 2 to 500 steps; 1 for any other.
std::int32_t UnitsPerStep(const YValue* value) {
  if (value == nullptr) return 1;
  const std::int32_t steps = value->GetStepCount();
  if (steps <= 0) return 1;
  // Whole division: 10 steps need 100 units each and 300 steps need 3. For 600 steps it gives 1,
  // which is the same as for a value without steps.
  const std::int32_t units = YValueControl::kUnitsPerRange / steps;
  return units < 2 ? 1 : units;
}

const char* const kHelpItems[] = {
    "<control>Click and drag using the left mouse button</control> to change the value.",
    "<control>Right mouse button</control> shows a menu with additional options. Hold <control>ctrl/cmd</control> "
    "to select the default value.",
    "<control>Mouse wheel</control>, <control>arrow keys</control> and vertical drag using <control>middle mouse "
    "button</control> or using <control>left mouse button while holding Ctrl</control> modifies the value more "
    "precisely.",
    "<control>Home key</control> configures the minimal possible value, conversely <control>end key</control> "
    "setups the maximal one.",
    "<control>Esc or Backspace keys</control> restore the original value when either one is pressed during "
    "dragging.",
};
const char* const kTextEntryHelp =
    "<control>Shift + left mouse button</control> or <control>double-click using left mouse button</control> lets "
    "you edit the value as text. You can use the virtual keyboard or type on your computer keyboard. In some cases "
    "this shows a menu with all possible values instead.";
const char* const kTapHelp =
    "<control>Alt + press then release</control> measures the time between the press and the release and applies "
    "it as time/frequency tap. Usable only for certain values of course.";

}  // namespace

// The units per step are worked out once, from the step count the value has now. The base gets no
// maximum.
YValueControl::YValueControl(YControl* parent, const YString& name, YValue* value, bool ownsValue)
    : YValueEditor(parent, name, value, ownsValue, nullptr, false), unitsPerStep(UnitsPerStep(value)) {
  SetEditorFlag(kHorizontalBar, true);
}

// No point counts as a text zone here, which leaves Shift and the double click as ways to the text
// entry.
bool YValueControl::IsTextEntryZone(YPoint) { return false; }

// Clears just the flag, so it does no harm when no drag runs. The start position and the leftovers
// stay.
void YValueControl::EndDrag(const YInputEvent*) { SetDragFlag(kDragging, false); }

void YValueControl::ExportHelp(YXMLItem& node) {
  YControl::ExportHelp(node);
  for (const char* text : kHelpItems) AddControlHelpItem(node, text);
  if (HasEditorFlag(kOffersTextEntry)) AddControlHelpItem(node, kTextEntryHelp);
  AddControlHelpItem(node, kTapHelp);
}

// Both leftovers are cleared, so an earlier drag cannot make the first step of this one come
// sooner or later.
void YValueControl::StartDrag(YPoint point) {
  SetDragFlag(kDragging, true);
  lastPointer = point;
  dragRemainder = 0;
  dragCarry = 0.0;
  if (YValue* edited = GetValue()) startPosition = edited->GetNormalized();
}

// At scale 1, three pixels up are 12 units. A value with one unit per step then moves 48 steps, or
// 24 with kSlowCoarseSpeed, or 12 in a fine drag.
void YValueControl::DragTo(YPoint point, const YInputEvent& event) {
  // Right or up counts as positive. The subtraction is done in 64 bits, so far apart coordinates
  // cannot overflow it.
  const std::int64_t moved = HasDragFlag(kHorizontalDrag) ? std::int64_t(point.x) - lastPointer.x
                                                          : std::int64_t(lastPointer.y) - point.y;
  // Ties to even, so a drag to and fro by the same distance comes back to where it started. At a
  // scale that is not whole the part of a unit left over goes to the next move: the pixels a drag
  // needs do not hang on how many moves the pointer made.
  const double exact = 4.0 * double(moved) / GetDragScale() + dragCarry;
  const double rounded = std::nearbyint(exact);
  dragCarry = exact - rounded;
  std::int64_t units = std::int64_t(rounded) + dragRemainder;
  // With 100 units per step, moves of 12 units add up: the ninth reaches 108, which gives one step
  // and leaves 8. Remainder and division both truncate towards zero, so -108 gives -1 and -8.
  dragRemainder = std::int32_t(units % unitsPerStep);
  units /= unitsPerStep;
  // A value with several units per step is always dragged finely, otherwise one step earned would
  // be multiplied to 2 or 4.
  const bool fine = event.Holds(YInputEvent::kControl) || unitsPerStep != 1 || HasFlag(flags::kMiddleHeld);
  if (!fine) units *= HasDragFlag(kSlowCoarseSpeed) ? 2 : 4;
  if (units != 0 && GetValue() != nullptr) {
    // Brings the 64-bit count back into the range WheelStep takes, instead of letting it wrap.
    const std::int32_t clamped = std::int32_t(std::clamp<std::int64_t>(units, INT32_MIN, INT32_MAX));
    if (GetValue()->WheelStep(clamped)) Actualise();
    ExecuteOnChange(*this);
  }
  if (point.x != lastPointer.x || point.y != lastPointer.y)
    lastPointer = WarpPointerBack(lastPointer, point, event);
}

// The chooser needs a single discrete value with at least 2 units per step, which means at most
// 500 steps, and an editor that offers it. Anything else is typed.
void YValueControl::OpenChooserOrTextEntry() {
  YValue* edited = GetValue();
  if (unitsPerStep >= 2 && edited != nullptr && GetMaximum() == nullptr && edited->Discrete &&
      HasEditorFlag(kOffersChooser)) {
    ShowValueChooser();
  } else {
    EditByText(false);
  }
}

// The right click acts on the release: RightClickResets decides from the modifiers between the
// default value and the context menu.
void YValueControl::OnRightUp(const YInputEvent& event) {
  // Alt alone ends a tap; Ctrl + Alt is a right click like any other.
  if (Exactly(event, YInputEvent::kAlt)) {
    EndTap(GetMaximum());
    return;
  }
  bool changed = false;
  if (GetValue() != nullptr) {
    if (!RightClickResets(event.modifiers)) {
      ShowContextMenu();
      return;
    }
    changed = GetValue()->SetDefault();
  }
  // SetDefault stands left of the || so that it runs even when the first value has already
  // changed.
  if (GetMaximum() != nullptr) changed = GetMaximum()->SetDefault() || changed;
  if (changed) Actualise();
  ExecuteOnChange(*this);
}

// Escape and Backspace are taken during a drag and passed to the base otherwise. Other keys go to
// the base when StepByKey declines them.
std::int32_t YValueControl::OnKeyDown(YInputEvent* event) {
  switch (event->key) {
    case kBackspace:
    case kEscape:
      if (!IsDragging()) return YValueEditor::OnEvent(event);
      // Back to where the drag began; the drag goes on from the pointer.
      if (GetValue() != nullptr) GetValue()->SetNormalized(startPosition);
      Actualise();
      ExecuteOnChange(*this);
      return 1;
    default: return StepByKey(*event, false) ? 1 : YValueEditor::OnEvent(event);
  }
}

std::int32_t YValueControl::OnEvent(YInputEvent* event) {
  const YPoint origin = GetWindowPosition();
  const YPoint point{event->x - origin.x, event->y - origin.y};
  switch (event->type) {
    case YInputEvent::kLeftDown:
      // Drops a drag left over from before, because the release treats a set flag as a drag to end
      // and would skip the tap, the chooser and the text entry.
      SetDragFlag(kDragging, false);
      if (event->Holds(YInputEvent::kAlt)) {
        if (GetValue() != nullptr) StartTap();
      } else if ((dragFlags & (kClickOpensChooser | kClickStepsChoice)) != 0) {
      } else if (HasEditorFlag(kOffersTextEntry) && (event->Holds(YInputEvent::kShift) || IsTextEntryZone(point))) {
        // The release opens the text entry.
      } else {
        StartDrag(point);
      }
      return 1;
    case YInputEvent::kRightDown:
    case YInputEvent::kRightDoubleClick:
      EndDrag(event);
      if (Exactly(*event, YInputEvent::kAlt)) {
        if (GetMaximum() != nullptr) StartTap();
        return 1;
      }
      // Ctrl + right press steps the choice backwards, the counterpart of the plain left click,
      // which steps it forwards on release.
      if (Exactly(*event, YInputEvent::kControl) && HasDragFlag(kClickStepsChoice)) {
        StepChoice(-1);
        return 1;
      }
      return YValueEditor::OnEvent(event);
    case YInputEvent::kMiddleDown:
      // A fine drag: the start position and the remainder stay.
      SetDragFlag(kDragging, true);
      lastPointer = point;
      return 1;
    case YInputEvent::kLeftUp:
      if (!HasFlag(flags::kLeftHeld)) return 1;
      // Tested first, so Alt or Shift pressed while dragging does not turn the release into a tap
      // or a text entry.
      if (IsDragging()) {
        EndDrag(event);
      } else if (event->Holds(YInputEvent::kAlt)) {
        EndTap(GetValue());
      } else if (HasDragFlag(kClickStepsChoice) && !event->Holds(YInputEvent::kControl)) {
        StepChoice(1);
      } else if (HasDragFlag(kClickOpensChooser)) {
        // This path does not look at the units per step, so a discrete value with more than 500
        // steps gets here too.
        if (GetValue() != nullptr && GetMaximum() == nullptr && GetValue()->Discrete) ShowValueChooser();
      } else if (HasEditorFlag(kOffersTextEntry) && (event->Holds(YInputEvent::kShift) || IsTextEntryZone(point))) {
        OpenChooserOrTextEntry();
      }
      return 1;
    case YInputEvent::kRightUp: OnRightUp(*event); return 1;
    case YInputEvent::kMiddleUp: EndDrag(event); return 1;
    case YInputEvent::kLeftDoubleClick:
      EndDrag(event);
      if (event->Holds(YInputEvent::kAlt)) {
        // The second of two quick Alt presses arrives as a double click and must start a tap as
        // well.
        if (GetValue() != nullptr) StartTap();
      } else if (HasDragFlag(kClickOpensChooser)) {
      } else if (HasEditorFlag(kOffersTextEntry)) {
        OpenChooserOrTextEntry();
      } else {
        StartDrag(point);
      }
      return 1;
    case YInputEvent::kMouseMove:
      if (!IsDragging()) return YValueEditor::OnEvent(event);
      DragTo(point, *event);
      return 1;
    case YInputEvent::kWheel:
      if ((event->modifiers & YInputEvent::kModifierKeys) != 0) return YValueEditor::OnEvent(event);
      StepByWheel(event->wheelDelta);
      return 1;
    case YInputEvent::kMouseLeave:
    case YInputEvent::kFocusLost:
      // A drag ends when the pointer leaves or the focus is lost; the base still receives both
      // events.
      EndDrag(event);
      return YValueEditor::OnEvent(event);
    case YInputEvent::kKeyDown: return OnKeyDown(event);
    case YInputEvent::kKeyUp:
      // The comparison takes kEnd to kDown as a run of consecutive codes, so it relies on their
      // numeric order.
      if (event->key >= kEnd && event->key <= kDown) return 1;
      if ((event->key == kBackspace || event->key == kEscape) && IsDragging()) return 1;
      return YValueEditor::OnEvent(event);
    default: return YValueEditor::OnEvent(event);
  }
}

// The first match wins: click controls show the hand at all times, and Shift or a text zone shows
// it even during a drag. The pointer is otherwise hidden while dragging, when DragTo keeps putting
// it back.
std::int32_t YValueControl::GetCursorShape(YPoint point) {
  if ((dragFlags & (kClickOpensChooser | kClickStepsChoice)) != 0) return kCursorHand;
  if (HasEditorFlag(kOffersTextEntry)) {
    if ((GetKeyModifiers() & YInputEvent::kShift) != 0) return kCursorHand;
    if (IsTextEntryZone(point)) return kCursorHand;
  }
  if (IsDragging()) return kCursorHidden;
  return HasDragFlag(kHorizontalDrag) ? kCursorLeftRight : kCursorUpDown;
}
