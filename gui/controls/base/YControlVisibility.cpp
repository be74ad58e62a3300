/*
 * Changes what a control shows and how it reacts: visibility, enabling, collapsing, caption, style
 * and the window's maximized or minimized state. The setters store the new state first and then
 * bring linked controls, focus and layout into line. Visibility and collapsing skip the layout
 * while the window is not yet laid out. Style and window state belong to the window, so a call on
 * any control acts on its whole window.
 */
#include <algorithm>

#include "foundation/text/YCaption.h"
#include "gui/controls/base/ControlDispatchScope.h"
#include "gui/controls/base/YCollapseCheckBoxTarget.h"
#include "gui/controls/base/YControl.h"
#include "gui/controls/base/YWindowPaintTarget.h"
#include "gui/styles/YStyle.h"
#include "gui/windows/YWindows.h"

namespace {

struct ColorizeSwitches {
  bool lowTypes = true;
  bool highTypes = true;
};

// One pair of switches serves all controls; GetColorize reads it at each call.
ColorizeSwitches& Switches() {
  static ColorizeSwitches switches;
  return switches;
}

}  // namespace

void YControl::SetColorizeSwitches(bool lowTypes, bool highTypes) { Switches() = {lowTypes, highTypes}; }

// Every control up to the root must be enabled, and each step up must be allowed by one of three
// flags: the child is a frame part, its parent lets children inherit, or the child itself
// inherits. A step with none of them gives false even if both ends are enabled.
bool YControl::IsEnabledInTree() const {
  for (const YControl* control = this; control != nullptr; control = control->parent) {
    if (!control->HasFlag(flags::kEnabled)) return false;
    const YControl* above = control->parent;
    if (above == nullptr) return true;
    if (!control->HasFlag(flags::kFramePart) && !above->HasFlag(flags::kChildrenInherit) &&
        !control->HasFlag(flags::kInheritsEnabled))
      return false;
  }
  return true;
}

bool YControl::FocusIsInside() const {
  const YControl* focused = window->focusedControl;
  return focused != nullptr && focused->IsInSubtreeOf(this);
}

// Hiding passes false for includeSelf. Disabling passes true, so SetFocus is called on the control
// itself when nothing else in the ring accepts the focus.
void YControl::MoveFocusAfter(bool includeSelf) {
  // The first control after this one's subtree in the ring that takes the focus.
  for (YControl* step = nextInRing; step != nullptr && step != this; step = step->nextInRing) {
    // The control's descendants are passed over, since they are hidden or disabled along with it.
    if (step->IsInSubtreeOf(this)) continue;
    if (step->AcceptsFocus()) {
      step->SetFocus();
      return;
    }
  }
  if (includeSelf) SetFocus();
}

// Returns false when nothing changes, or when showing is asked for without kMayBeShown; hiding
// needs no such permission.
bool YControl::SetVisible(bool show) {
  if (HasFlag(flags::kVisible) == show || (show && !HasFlag(flags::kMayBeShown))) return false;
  // Read before the flag changes, because the hidden events go out only if the control was really
  // on show.
  const bool wasShown = IsShown();
  SetFlag(flags::kVisible, show);
  // Only the linked control's flag is set. Calling SetVisible there would send its own events and
  // start a layout of its own.
  if (linkedControl != nullptr && linkedControl->HasFlag(flags::kVisible) != show)
    linkedControl->SetFlag(flags::kVisible, show);
  if (!show && wasShown) {
    // The lambda receives itself as an argument in order to recurse. It walks a copy of the
    // children, as a handler may change the list, and skips those already hidden by their own
    // flag.
    auto notify = [](YControl& control, auto& self) -> void {
      YInputEvent hidden;
      hidden.type = YInputEvent::kHidden;
      hidden.target = control.window;
      control.DispatchEvent(&hidden);
      for (YControl* child : std::vector<YControl*>(control.children))
        if (child->HasFlag(flags::kVisible)) self(*child, self);
    };
    notify(*this, notify);
    if (YWindowPaintTarget* target = GetPaintTarget()) target->OnControlHidden(*this);
  }
  if (!window->HasFlag(flags::kLaidOut)) return true;
  if (!show && FocusIsInside()) MoveFocusAfter(false);
  if (parent != nullptr) {
    const YSize effective = parent->GetEffectiveSize();
    // A parent with no area or not on show is left alone, as nothing visible would change.
    if (effective.width > 0 && effective.height > 0 && parent->IsShown()) {
      if (parent->IsWindow()) {
        parent->LayoutWindow();
      } else {
        parent->Invalidate();
        parent->UpdatePlacementTree();
      }
    }
  } else {
    Invalidate();
  }
  return true;
}

void YControl::SetEnabled(bool enable) {
  // This return also ends the recursion when two controls are linked to each other, because the
  // flag is set before the linked control is called.
  if (HasFlag(flags::kEnabled) == enable) return;
  SetFlag(flags::kEnabled, enable);
  Invalidate();
  if (linkedControl != nullptr) linkedControl->SetEnabled(enable);
  if (!enable && FocusIsInside()) MoveFocusAfter(true);
}

void YControl::JoinCollapseGroup(YControl& other) {
  if (&other == this) return;
  // Both rings become one, and this control follows the other's byte.
  YControl* mine = nextInCollapseGroup != nullptr ? nextInCollapseGroup : this;
  YControl* theirs = other.nextInCollapseGroup != nullptr ? other.nextInCollapseGroup : &other;
  nextInCollapseGroup = theirs;
  other.nextInCollapseGroup = mine;
  collapsedState = other.collapsedState;
  CollapsedStatesChanged();
}

// The reference either points the control at another byte, writes a value through the byte it
// follows, or returns it to its own byte. A written value reaches every control that follows the
// same byte.
void YControl::SetCollapsed(const YCollapseRef& ref) {
  auto assign = [&ref](YControl& control) -> bool {
    if (ref.target != nullptr) {
      if (control.collapsedState == ref.target) return false;
      control.collapsedState = ref.target;
    } else if (ref.hasValue != 0) {
      if (*control.collapsedState == ref.value) return false;
      *control.collapsedState = ref.value;
    } else {
      if (control.collapsedState == &control.ownCollapsed) return false;
      control.collapsedState = &control.ownCollapsed;
    }
    return true;
  };
  const bool wasCollapsed = IsCollapsed();
  if (!assign(*this)) return;
  CollapsedStatesChanged();
  OnCollapsedChanged(ref);
  // The rest of the group follows without OnCollapsedChanged calls of its own. Members sharing the
  // byte already hold the value, so assign changes nothing there.
  for (YControl* member = nextInCollapseGroup; member != nullptr && member != this; member = member->nextInCollapseGroup)
    assign(*member);
  if (!window->HasFlag(flags::kLaidOut)) return;
  if (parent == nullptr) {
    SetFlag(flags::kMinimalSizesValid, false);
    LayoutWindow();
    ApplyWindowRect();
    return;
  }
  const bool collapsed = IsCollapsed();
  YSize before = window->GetEffectiveSize();
  if (collapsed && !wasCollapsed) {
    if (HasFlag(flags::kCollapseResizesWindow)) {
      if (YStyle* scaled = GetStyle()) scaled->OnCollapsed(*window);
      window->SetFlag(flags::kSaveWindowSize, false);
    }
    // The flags remember that the last expansion made the window larger, so collapsing takes that
    // growth back. With a control height of 300, a collapsed height of 24 and a window height of
    // 700, the window is stored at 424.
    const bool grewWidth = HasFlag(flags::kExpandGrewWidth);
    const bool grewHeight = HasFlag(flags::kExpandGrewHeight);
    if (grewWidth) before.width -= std::max(0, size.width - collapsedSize.width);
    if (grewHeight) before.height -= std::max(0, size.height - collapsedSize.height);
    if (grewWidth || grewHeight) window->StoreSize(before);
  }
  window->SetFlag(flags::kMinimalSizesValid, false);
  RefreshLayout();
  if (window != this && window->HasFlag(flags::kLaidOut)) window->LayoutWindow();
  if (!collapsed) {
    const YSize after = window->GetEffectiveSize();
    // Compared with the window's size before the layout; the next collapse reads these flags.
    SetFlag(flags::kExpandGrewWidth, after.width > before.width);
    SetFlag(flags::kExpandGrewHeight, after.height > before.height);
  }
}

void YControl::ToggleCollapsed() { SetCollapsed(YCollapseRef::Value(!IsCollapsed())); }

void YControl::Restore() {
  SetCollapsed(YCollapseRef::Value(false));
  SetEnabled(true);
  SetFlag(flags::kChildrenInherit, true);
  SetFlag(flags::kEndOnDeactivation, false);
  SetFlag(flags::kAutoSaveState, false);
  for (YControl* child : children) child->Restore();
}

void YControl::PutBackAfterRestore() {
  for (YControl* child : children) child->PutBackAfterRestore();
}

void YControl::SetCaption(const YString& text, std::int32_t type) {
  // Dropped even if the text turns out to be unchanged, because GetCaption prefers the object to
  // the text.
  caption.reset();
  if (type == captionType && text.CompareNoCase(captionText) == 0) return;
  captionText = text;
  captionType = type;
  if (IsWindow() && HasNativeWindow()) {
    if (YWindowSystem* system = GetWindowSystem()) system->UpdateWindowTitle(*this, text);
  }
  RefreshLayout();
}

void YControl::SetCaptionType(std::int32_t type) {
  captionType = type;
  RefreshLayout();
}

void YControl::SetCaptionObject(const YCaptionRef& object) { caption = std::make_unique<YCaptionRef>(object); }

YCaptionRef YControl::GetCaption() const {
  if (caption != nullptr) return *caption;
  return YCaptionRef(captionText, YCaption::kSingleLineCentred);
}

void YControl::SetStyle(YStyle* newStyle) {
  YStyle* current = GetStyle();
  // A null style is never taken as unchanged and goes through all the steps.
  if (current == newStyle && newStyle != nullptr) return;
  // The placement is committed while the old style is still in force.
  CommitPlacement();
  window->style = newStyle;
  ControlDispatchScope::ForgetStyles();
  if (HasFlag(flags::kLosesSizeOnRestyle)) Store(size, {});
  window->SetFlag(flags::kMinimalSizesValid, false);
  RefreshLayout();
}

void YControl::AdoptStyle(YControl* other) {
  if (other == nullptr || other->window->style == window->style) return;
  CommitPlacement();
  window->style = other->window->style;
  ControlDispatchScope::ForgetStyles();
  if (HasFlag(flags::kLosesSizeOnRestyle)) Store(size, {});
  window->SetFlag(flags::kMinimalSizesValid, false);
  RefreshLayout();
}

std::uint32_t YControl::GetColorize() const {
  // Control types up to 6 follow the first switch, the others the second. When switched off, only
  // the top byte is cleared: 0x80112233 becomes 0x00112233.
  const bool on = controlType <= 6 ? Switches().lowTypes : Switches().highTypes;
  return on ? colorize : colorize & 0x00FFFFFF;
}

// The nearest ancestor of a listed type decides; the control's own type does not count. A parent
// of type 9 inside one of type 17 gives 17, and 2 is the answer when none is found.
std::int32_t YControl::GetBackgroundKind() const {
  for (const YControl* above = parent; above != nullptr; above = above->parent) {
    switch (above->controlType) {
      case 2:
      case 3:
      case 4:
      case 5:
      case 17:
      case 23:
        return above->controlType;
      default:
        break;
    }
  }
  return 2;
}

// With second set, both directions must be resizable; otherwise one is enough. A collapsed control
// never qualifies.
bool YControl::TestWindowStyleFlags(bool second) const {
  if (IsCollapsed()) return false;
  if (!second) return HasFlag(flags::kResizableX) || HasFlag(flags::kResizableY);
  return HasFlag(flags::kResizableX) && HasFlag(flags::kResizableY);
}

bool YControl::ShowsCollapseButton() const { return HasFlag(flags::kCollapsable) && (captionBarButtons & 0x10) != 0; }

void YControl::SetHelpText(const YString& text) {
  helpText = text;
  // Clearing the text leaves the flag and the button bit as they are.
  if (text.IsEmpty()) return;
  // A control with help of its own shows it.
  SetFlag(flags::kUseParentHelp, false);
  captionBarButtons |= 0x08;
}

// One resizable direction is enough here, while LoadWindowPlacement asks for both. The drag and
// resize state is reset so that a running move does not carry on with the changed window.
void YControl::ApplyMaximized(bool on) {
  YControl* root = window;
  if (!root->HasNativeWindow() || !(root->HasFlag(flags::kResizableX) || root->HasFlag(flags::kResizableY))) return;
  root->ReleaseCaptureChain();
  root->SetMaximized(on);
  root->resizeEdges = 0;
  root->SetFlag(flags::kWindowDragRunning, false);
  root->SetFlag(flags::kBeingMoved, false);
}

void YControl::ToggleMaximize() { ApplyMaximized(!IsWindowMaximized()); }

void YControl::RestoreWindowSize() { ApplyMaximized(false); }

void YControl::MaximizeWindow() { ApplyMaximized(true); }

void YControl::MinimizeWindow() {
  // A window inside a host's window, or a dialog whose owners lead into one, stays.
  for (const YControl* step = window; step != nullptr;
       step = step->HasFlag(flags::kDialog) && step->ownerWindow != nullptr ? step->ownerWindow->window : nullptr)
    if (step->HasFlag(flags::kEmbedded)) return;
  if (!window->HasNativeWindow()) return;
  for (YControl* step = window; step != nullptr;
       step = step->HasFlag(flags::kDialog) && step->ownerWindow != nullptr ? step->ownerWindow->window : nullptr) {
    step->ReleaseCaptureChain();
    // A dialog takes its owner's window down with it, and so on up while the owners are dialogs
    // too.
    step->minimized = true;
    step->resizeEdges = 0;
    step->SetFlag(flags::kWindowDragRunning, false);
    step->SetFlag(flags::kBeingMoved, false);
    if (YWindowSystem* system = GetWindowSystem()) system->MinimizeWindow(*step);
  }
}

void YControl::CloseFromCaptionBar() {
  if (window->QueryClose()) window->CloseWindow();
}

void YControl::OnCollapseCheckBox(YControlEventArgs& args) {
  YControl* box = args.GetControl();
  if (box == nullptr) return;
  auto* target = static_cast<YCollapseCheckBoxTarget*>(box->GetAttachment(Tag("CCBI")));
  if (target == nullptr) return;
  // The value is stored before the event runs, so handlers already read the new one.
  target->value = box->IsSwitchedOn();
  YControlEventArgs changed;
  changed.control = box;
  target->Changed.ExecuteImmediately(changed);
}
