// Top-level windows: made, owned, embedded, shown modeless or modal, activated, hidden, closed,
// destroyed, and kept on the screen.
#include <algorithm>
#include <atomic>
#include <cmath>

#include "gui/controls/base/YControl.h"
#include "gui/controls/base/YControlDialogService.h"
#include "gui/controls/base/YScopedFlag.h"
#include "gui/controls/base/YWindowPaintTarget.h"
#include "gui/styles/StyleVocabulary.h"
#include "gui/styles/YStyle.h"
#include "gui/windows/GPUSettings.h"
#include "gui/windows/YWindowSystem.h"
#include "gui/windows/YWindows.h"

namespace {

// The smallest native window.
constexpr std::int32_t kMinimalWindowLength = 16;

// A native window's size, rounded up to the desktop's pixel grid; a length that would then pass
// its limit (0: none) is rounded down instead, so a window cut to the work area stays inside it.
YSize OnPixelGrid(YSize size, YSize limit = {}) {
  const YWindows* windows = YWindows::Get();
  const std::int32_t grid = windows != nullptr ? windows->GetPixelGrid() : 1;
  // Without a window manager the grid counts as 1, and below 2 there is nothing to round to. With
  // a grid of 4, a length of 101 becomes 104; under a limit of 102 it becomes 100 instead.
  if (grid < 2) return size;
  const auto snap = [grid](std::int32_t length, std::int32_t most) {
    if (length <= 0) return length;
    const std::int32_t up = (length + grid - 1) / grid * grid;
    if (most <= 0 || up <= most) return up;
    const std::int32_t down = std::min(length, most) / grid * grid;
    // A length or limit below one grid step would round down to 0, so the unrounded length is
    // kept: length 3 with limit 3 on a grid of 4 stays 3.
    return down > 0 ? down : std::min(length, most);
  };
  return {snap(size.width, limit.width), snap(size.height, limit.height)};
}

// The size used for placing a window on the screen, so that placement and fitting to the work area
// reckon with the same extent.
YSize OuterSize(const YControl& window) { return window.GetEffectiveSize(); }

// Moves a span [at, at + length - 1] back inside [low, high]: first the far edge, then the near one.
std::int32_t PullInside(std::int32_t at, std::int32_t length, std::int32_t low, std::int32_t high) {
  // The near edge is corrected last and so wins when the span is longer than the range: at 50 with
  // length 200 in 0 to 99, the first step gives -100 and the second 0, and the far end sticks out.
  if (at + length - 1 > high) at -= at + length - 1 - high;
  return std::max(at, low);
}

}  // namespace

// Turns this control into a root window with its own native window, then ties it to the owner's
// window. The style is adopted before the requested size is scaled, so the size follows the
// owner's scale.
void YControl::CreateTopLevelWindow(YControl* owner, const YString& title, bool taskBar, YPoint at, YSize requested,
                                    bool hostedChild) {
  // Any control may be passed as owner; its root window is what counts. A root without a native
  // window, or one flagged kWindowSystemOption, is dropped, and the new window then has no owner.
  YControl* ownerWindow = owner != nullptr ? owner->window : nullptr;
  if (ownerWindow != nullptr && ownerWindow->HasNativeWindow() && !ownerWindow->HasFlag(flags::kWindowSystemOption))
    AdoptStyle(ownerWindow);
  else
    ownerWindow = nullptr;
  BecomeRoot();
  if (captionType == 0) captionType = 3;
  // A position with neither coordinate above 0 counts as not given. The present position and size
  // then stay, and the requested size is not looked at either.
  if (at.x > 0 || at.y > 0) {
    screenPosition = at;
    // A width below 2 means no size was asked for. Otherwise both lengths are scaled and kept at 1
    // or more; MakeNativeWindow later raises them to kMinimalWindowLength.
    if (requested.width >= 2) {
      YStyle* scaled = GetStyle();
      Store(size, {std::max(1, scaled != nullptr ? scaled->ScaleX(requested.width) : requested.width),
                   std::max(1, scaled != nullptr ? scaled->ScaleY(requested.height) : requested.height)});
    }
  }
  captionText = title;
  MakeNativeWindow(taskBar, hostedChild);
  // This must follow MakeNativeWindow, which resets ownerWindow to null, and SetOwnerWindow tells
  // the window system about the owner just when the native window exists.
  SetOwnerWindow(ownerWindow);
}

// Gives the control a native window at its present position and size, making it a root first. A
// window that already has one is left untouched and reported as success.
bool YControl::CreateNativeWindow(bool taskBar, bool hostedChild) {
  if (HasNativeWindow()) return true;
  BecomeRoot();
  return MakeNativeWindow(taskBar, hostedChild);
}

// Creates the native window at exactly the given rectangle, with no rounding to the pixel grid and
// no minimal length. Unlike the other overload it does not turn a control into a root: a control
// that is not one is refused. The result tells whether a native window exists afterwards.
bool YControl::CreateNativeWindow(const YRect& screenRect, bool child) {
  YWindowSystem* system = GetWindowSystem();
  if (system == nullptr || !IsWindow() || HasNativeWindow()) return HasNativeWindow();
  screenPosition = {screenRect.left, screenRect.top};
  // Rectangles here include their last pixel, so a span from 0 to 99 is 100 long. The same +1 and
  // -1 return wherever a size and a rectangle are converted into each other.
  Store(size, {screenRect.right - screenRect.left + 1, screenRect.bottom - screenRect.top + 1});
  if (system->CreateNativeWindow(*this, screenRect, child, !child) == YWindowHandle{}) return false;
  SetFlag(flags::kHasNativeWindow, true);
  SetFlag(flags::kHostedChild, child);
  if (paintTarget == nullptr) paintTarget = std::make_unique<YWindowPaintTarget>(system->GetGUIThreadMarker());
  // As MakeNativeWindow's: the manager's tick flushes its invalidations, and its destruction
  // takes it off the list again.
  if (YWindows* manager = YWindows::Get()) manager->AddTopLevelWindow(this);
  return true;
}

// Sets what the rest of the class expects of a root: window points to the control itself, it can
// be moved, and it is neither a tab stop nor yet a dialog. Show and ShowModal set kDialog later.
void YControl::BecomeRoot() {
  window = this;
  SetFlag(flags::kMovable, true);
  // kSizeable stands for both axes at once; the resize code asks for the two axis flags
  // separately.
  if (HasFlag(flags::kSizeable)) {
    SetFlag(flags::kResizableX, true);
    SetFlag(flags::kResizableY, true);
  }
  SetFlag(flags::kTabStop, false);
  SetFlag(flags::kDialog, false);
  // The three looks tested above survive; any other control type is replaced by the window look.
  if (controlType != style::kLookEmpty && controlType != style::kLookNoBackground && controlType != style::kLookMenu)
    controlType = style::kLookWindow;
}

// Does the work common to CreateTopLevelWindow and the first CreateNativeWindow. The flags and the
// manager's list change once the window system has delivered a handle, so after a failure the
// control does not pass for a window with a native one; its size, however, has already been
// adjusted.
bool YControl::MakeNativeWindow(bool taskBar, bool hostedChild) {
  YWindowSystem* system = GetWindowSystem();
  if (system == nullptr) return false;
  // The stored size is adjusted first because the rectangle below is built from it: a 10 by 10
  // control on a grid of 1 gets a 16 by 16 window.
  Store(size, OnPixelGrid({std::max(size.width, kMinimalWindowLength), std::max(size.height, kMinimalWindowLength)}));
  const YRect rect{screenPosition.x, screenPosition.y, screenPosition.x + size.width - 1,
                   screenPosition.y + size.height - 1};
  if (system->CreateNativeWindow(*this, rect, hostedChild, taskBar) == YWindowHandle{}) return false;
  system->UpdateWindowTitle(*this, captionText);
  SetFlag(flags::kHostedChild, hostedChild);
  if (paintTarget == nullptr) paintTarget = std::make_unique<YWindowPaintTarget>(system->GetGUIThreadMarker());
  // A new native window starts without an owner and hidden. Callers attach the owner afterwards
  // with SetOwnerWindow and show the window with ShowWindow, which sets kVisible again.
  ownerWindow = nullptr;
  SetFlag(flags::kHasNativeWindow, true);
  SetFlag(flags::kVisible, false);
  if (YWindows* manager = YWindows::Get()) manager->AddTopLevelWindow(this);
  return true;
}

// Undoes the creation in a fixed order: the flag first, then the manager's lists and the owner's
// list, and the native window last. When the system destroys it, neither the manager nor the owner
// still lists this control, and a nested call returns at the check.
void YControl::DestroyNativeWindow() {
  if (!HasNativeWindow()) return;
  SetFlag(flags::kHasNativeWindow, false);
  if (YWindows* manager = YWindows::Get()) {
    manager->RemovePendingControl(this);
    manager->RemoveTopLevelWindow(this);
  }
  if (ownerWindow != nullptr) {
    auto& list = ownerWindow->ownedWindows;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    ownerWindow = nullptr;
  }
  if (YWindowSystem* system = GetWindowSystem()) system->DestroyNativeWindow(*this);
}

// Keeps both directions of the link in step: ownerWindow here and ownedWindows there. The early
// return for an unchanged owner also keeps a window from being entered twice in the same list.
void YControl::SetOwnerWindow(YControl* owner) {
  if (owner == ownerWindow) return;
  if (ownerWindow != nullptr) {
    auto& list = ownerWindow->ownedWindows;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
  ownerWindow = owner;
  // A null owner ends here, with the window already taken off its former owner's list.
  if (owner == nullptr) return;
  owner->ownedWindows.push_back(this);
  AdoptStyle(owner);
  if (YWindowSystem* system = GetWindowSystem(); system != nullptr && HasNativeWindow())
    system->SetParentWindow(*this, owner, false);
}

// Places the root window inside a host's window; a host of 0 ends the embedding. kEmbedded follows
// the host even before a native window exists, and is what ShowWindow, ApplyWindowRect and the
// drag code look at.
void YControl::SetHostWindow(platform::NativeWindowId host, std::int32_t) {
  if (!IsWindow()) return window->SetHostWindow(host, 0);
  if (YWindowSystem* system = GetWindowSystem(); system != nullptr && HasNativeWindow())
    system->SetHostWindow(*this, host);
  SetFlag(flags::kEmbedded, host != 0);
}

void YControl::ShowNativeWindow() {
  if (!IsWindow() || !HasNativeWindow()) return;
  if (YWindowSystem* system = GetWindowSystem()) system->ShowNativeWindow(*this);
}

// Asks the window system about the root's native window instead of trusting kVisible, so the two
// can differ, for instance while the window is being shown or hidden.
bool YControl::IsWindowShown() const {
  YWindowSystem* system = GetWindowSystem();
  return window->HasNativeWindow() && system != nullptr && system->IsWindowVisible(*window);
}

// Shows the window in steps that build on one another: record the wish, read back the position,
// lay out, choose a focus, show the native window, show the owned windows, and activate. Layout
// comes before the native window appears, so that it appears with its contents placed.
void YControl::ShowWindow() {
  if (!HasNativeWindow()) return;
  // kShouldBeShown is the wish, kVisible the present state. Hiding an owner clears the state of
  // its owned windows but keeps their wish, which the loop near the end relies on.
  SetFlag(flags::kShouldBeShown, true);
  SetFlag(flags::kVisible, true);
  YWindowSystem* system = GetWindowSystem();
  // The system may have put the window elsewhere than asked, so its real position is taken over.
  // An embedded window is placed by its host and keeps the stored position.
  if (system != nullptr && !HasFlag(flags::kEmbedded)) {
    YScopedFlag layoutValid(*window, flags::kLaidOut, false);
    const YRect rect = system->GetWindowRect(*this);
    if (!rect.IsEmpty()) screenPosition = {rect.left, rect.top};
  }
  if (window->HasFlag(flags::kLaidOut) && !IsWindow()) {
    Invalidate();
    if (IsShown()) UpdatePlacementTree();
  } else {
    LayoutWindow();
  }
  if (window->focusedControl == nullptr) {
    // With no focus yet, the first control in the ring that accepts it gets it. The search ends at
    // a null link or when the ring comes back to this window, so a window without such a control
    // stays without focus.
    for (YControl* control = nextInRing; control != nullptr && control != this; control = control->nextInRing)
      if (control->AcceptsFocus()) {
        control->SetFocus();
        break;
      }
  }
  if (system != nullptr) system->ShowNativeWindow(*this);
  // The loop runs over a copy because showing a window runs handlers that can change ownedWindows.
  for (YControl* owned : std::vector<YControl*>(ownedWindows))
    if (owned->HasFlag(flags::kShouldBeShown)) owned->ShowWindow();
  // Owned windows activate themselves as they are shown, so this window comes last to take the
  // activation, unless ActivateWindow finds a modal window that goes first.
  ActivateWindow();
}

// Shows the window as a modeless dialog and returns at once. kModeless makes EndModal and
// CloseWindow hide the window rather than end a modal loop, since none is running for it.
void YControl::Show() {
  SetFlag(flags::kDialog, true);
  SetFlag(flags::kModeless, true);
  modalResult = 0;
  // Showing moves the activation between windows, which must not count as the deactivation that
  // ends this dialog. The flag is off just for the length of ShowWindow.
  YScopedFlag closeOnDeactivation(*this, flags::kEndOnDeactivation, false);
  ShowWindow();
}

// Shows the window and blocks in the system's modal loop until EndModal ends it. Where no loop can
// run the result is 2, the same value CloseWindow gives, so callers see it as a closed dialog.
std::int32_t YControl::ShowModal() {
  if (!HasNativeWindow()) return 2;
  SetFlag(flags::kDialog, true);
  SetFlag(flags::kModeless, false);
  modalResult = 0;
  {
    // The inner block ends before the loop starts, so kEndOnDeactivation has its own value again
    // while the dialog runs.
    YScopedFlag closeOnDeactivation(*this, flags::kEndOnDeactivation, false);
    ShowWindow();
  }
  YWindowSystem* system = GetWindowSystem();
  if (system == nullptr) return 2;
  // The flag lives on the stack because the control itself may be gone when the loop returns; a
  // member could not be read then.
  bool destroyed = false;
  const std::int32_t result = system->RunModalLoop(*this, &destroyed);
  // A handler or the host destroyed the window while the loop ran: nothing of it is touched.
  if (destroyed) return 2;
  modalResult = result;
  SetFlag(flags::kShouldBeShown, false);
  SetFlag(flags::kDialog, false);
  OnWindowClosed();
  // The owner's modalResult is cleared so that it does not carry over an earlier result, and the
  // owner becomes the active window again.
  if (ownerWindow != nullptr) {
    ownerWindow->modalResult = 0;
    ownerWindow->ActivateWindow();
  }
  return result;
}

// The minimal sizes are computed before the move because MoveWindowOnScreen needs the window's
// size to keep it inside the work area.
std::int32_t YControl::ShowModalAtCursor() {
  ComputeMinimalSizes();
  YWindowSystem* system = GetWindowSystem();
  MoveWindowOnScreen(system != nullptr && HasNativeWindow() ? system->GetCursorScreenPosition() : YPoint{});
  return ShowModal();
}

// Ends the dialog in the way it was shown. A window that is not running modally stores the result
// and hides. A modal one hands the result to its loop, and ShowModal then stores it and hides the
// window.
void YControl::EndModal(std::int32_t result) {
  if (!IsWindow()) return window->EndModal(result);
  if (!HasNativeWindow()) return;
  if (!HasFlag(flags::kDialog) || HasFlag(flags::kModeless)) {
    modalResult = result;
    HideWindow();
    return;
  }
  if (YWindowSystem* system = GetWindowSystem()) system->EndModalLoop(*this, result);
}

// Closes the owned windows first, then this one by its kind: a plain window is hidden, a modeless
// dialog gets result 2 and is hidden, a modal dialog ends its loop with 2.
void YControl::CloseWindow() {
  if (!IsWindow()) return window->CloseWindow();
  for (YControl* owned : std::vector<YControl*>(ownedWindows)) owned->CloseWindow();
  if (!HasFlag(flags::kDialog)) return HideWindow();
  if (HasFlag(flags::kModeless)) {
    modalResult = 2;
    HideWindow();
  } else if (HasNativeWindow()) {
    EndModal(2);
  }
}

void YControl::HideWindow() {
  if (!IsWindow()) return window->HideWindow();
  HideWithOwner(false);
}

// Hides the owned windows first, then this one. keepWish is true for windows hidden along with
// their owner and false for the one the caller asked to hide. A window already hidden goes no
// further than its owned windows.
void YControl::HideWithOwner(bool keepWish) {
  // Owned windows keep their wish to be shown: showing the owner again shows them again.
  for (YControl* owned : std::vector<YControl*>(ownedWindows)) owned->HideWithOwner(true);
  if (!HasFlag(flags::kVisible)) return;
  OnWindowClosed();
  if (!keepWish) SetFlag(flags::kShouldBeShown, false);
  if (ownerWindow != nullptr) ownerWindow->ActivateWindow();
  // Quitting the loop with the last window is off: under a host the loop is the host's.
  OnWindowHidden();
}

// Takes the window off the screen, for both HideWithOwner and ShowModal. The state is saved first,
// while the native window is still up.
void YControl::OnWindowClosed() {
  if (!HasNativeWindow()) return;
  AutoSaveWindowState();
  SetFlag(flags::kDialog, false);
  for (YControl* owned : std::vector<YControl*>(ownedWindows)) owned->OnWindowClosed();
  YControl* top = this;
  // Every control above this one forgets its captured child, and the capture is released before
  // the native window is hidden, so no mouse input stays bound to a hidden window.
  for (YControl* control = parent; control != nullptr; control = control->parent) {
    control->captureChild = nullptr;
    top = control;
  }
  YWindowSystem* system = GetWindowSystem();
  if (system != nullptr) {
    system->SetMouseCapture(*top->window, false);
    if (HasFlag(flags::kVisible) || IsWindowShown()) system->HideNativeWindow(*this);
  }
  if (HasFlag(flags::kVisible)) {
    // kMayBeShown is put back after SetVisible, so that being closed leaves the permission to be
    // shown as it was.
    const bool mayBeShown = HasFlag(flags::kMayBeShown);
    SetVisible(false);
    SetFlag(flags::kMayBeShown, mayBeShown);
  }
}

// Activates this window, or the modal window that blocks it. Owner M has a plain tool window P:
// activating P starts the search at M, and if a modal dialog D is found from there, D is activated
// and P is not marked active.
void YControl::ActivateWindow() {
  if (!IsWindow()) return window->ActivateWindow();
  if (!HasNativeWindow()) return;
  // The owner is told first which window is taking over, then drops its hover state, as this
  // window does next.
  if (ownerWindow != nullptr) {
    YInputEvent activation;
    activation.type = YInputEvent::kActivation;
    activation.target = ownerWindow;
    activation.otherWindow = this;
    activation.activated = 1;
    ownerWindow->OnEvent(&activation);
    ownerWindow->OnMouseLeave();
  }
  OnMouseLeave();
  // A dialog starts the search at itself. Any other window climbs its owners up to the nearest
  // dialog, or to the topmost owner if there is none.
  const YControl* start = this;
  if (!HasFlag(flags::kDialog))
    while (start->ownerWindow != nullptr) {
      start = start->ownerWindow;
      if (start->HasFlag(flags::kDialog)) break;
    }
  YControl* deepest = nullptr;
  // Modal windows can be stacked, so the search goes on from each one found; the last is the one
  // that takes input.
  for (YControl* found = start->FindActiveModalWindow(); found != nullptr; found = found->FindActiveModalWindow())
    deepest = found;
  YWindowSystem* system = GetWindowSystem();
  if (deepest != nullptr && deepest != this) {
    if (system != nullptr && deepest->window->HasNativeWindow()) system->ActivateNativeWindow(*deepest->window);
    return;
  }
  if (system != nullptr) system->ActivateNativeWindow(*this);
  YInputEvent active;
  active.type = YInputEvent::kWindowResult;
  active.target = this;
  active.firstArgument = 0;
  active.secondArgument = 1;
  OnEvent(&active);
  SetFlag(flags::kActive, true);
}

// Tells whether input may go to this window: no modal window was found, or this window is the
// innermost one. The starting point is found as in ActivateWindow.
bool YControl::IsInActiveModalChain() const {
  const YControl* start = window;
  while (!start->HasFlag(flags::kDialog) && start->ownerWindow != nullptr) start = start->ownerWindow;
  const YControl* deepest = nullptr;
  for (const YControl* found = start->FindActiveModalWindow(); found != nullptr; found = found->FindActiveModalWindow())
    deepest = found;
  return deepest == nullptr || deepest == window;
}

// For a press on a window that a modal dialog blocks: if the innermost dialog ends on such a
// press, it ends with 2 and the result is true. In all other cases nothing changes.
bool YControl::EndDialogOnPressBelow() {
  YControl* start = window;
  while (!start->HasFlag(flags::kDialog) && start->ownerWindow != nullptr) start = start->ownerWindow;
  YControl* deepest = nullptr;
  for (YControl* found = start->FindActiveModalWindow(); found != nullptr; found = found->FindActiveModalWindow())
    deepest = found;
  if (deepest == nullptr || deepest == window || !deepest->EndsOnPressBelow()) return false;
  deepest->EndModal(2);
  return true;
}

// False if this window, or an owner reached through a chain of dialogs, is embedded in a host. The
// test for kEmbedded precedes the break, so the first owner that is no dialog is still examined: a
// dialog owned by an embedded window is not standalone.
bool YControl::IsStandaloneWindow() const {
  for (const YControl* control = window; control != nullptr; control = control->ownerWindow) {
    if (control->HasFlag(flags::kEmbedded)) return false;
    if (!control->HasFlag(flags::kDialog) && control != window) break;
  }
  return true;
}

bool YControl::QueryClose() {
  if (!HasFlag(flags::kAskBeforeClosing)) return true;
  const YCaptionRef question(YString("Are you sure you want to close the application?"), YCaption::kSingleLineCentred);
  return AskQuestion(window, question) == 1;
}

// Pins the window to one size. The minimal size is set as well, because ResizeWindow does not go
// below it, and its detection is switched off so that it is not worked out from the contents
// again.
void YControl::SetFixedSize(YSize fixed) {
  SetFlag(flags::kDetectMinimalWidth, false);
  SetFlag(flags::kDetectMinimalHeight, false);
  SetFlag(flags::kFixedSize, true);
  SetFlag(flags::kSizeable, false);
  SetFlag(flags::kResizableX, false);
  SetFlag(flags::kResizableY, false);
  Store(size, fixed);
  Store(minimalSize, fixed);
  if (IsWindow() && HasFlag(flags::kLaidOut)) LayoutWindow();
}

// Changes the stored size and lays out; the native window follows through ApplyWindowRect. A
// length of 0 or less on either axis gives the minimal size on both. With a minimum of 120 by 80,
// a request for 50 by 400 becomes 120 by 400.
void YControl::ResizeWindow(YSize requested) {
  YControl& root = *window;
  if (requested.width <= 0 || requested.height <= 0) {
    Store(size, minimalSize);
  } else if (requested != size && !IsCollapsed()) {
    YScopedFlag layoutValid(root, flags::kLaidOut, false);
    Store(size, {std::max(requested.width, minimalSize.width), std::max(requested.height, minimalSize.height)});
  }
  // Before the first layout the new size is just kept. After it the work is done even for an
  // unchanged size, which PlaceNextTo uses to force a layout.
  if (!root.HasFlag(flags::kLaidOut)) return;
  if (&root == this) {
    LayoutWindow();
  } else {
    Invalidate();
    if (IsShown()) UpdatePlacementTree();
  }
}

// Brings the native window in line with screenPosition and size, and takes back whatever the work
// area and the pixel grid change.
void YControl::ApplyWindowRect() {
  if (!IsWindow()) return window->ApplyWindowRect();
  // SetWindowRect and OnSizeChanged can lead back here; such a nested call returns at once.
  // Release is set up after the guard is taken, so the nested call does not free it, and the early
  // return below does.
  if (windowRectGuard.exchange(1) != 0) return;
  struct Release {
    std::atomic<std::int32_t>& guard;
    ~Release() { guard.store(0); }
  } release{windowRectGuard};
  YWindowSystem* system = GetWindowSystem();
  if (!HasNativeWindow() || system == nullptr) return;
  const YRect area = system->GetWindowWorkArea(*this);
  const YSize old = size;
  YRect rect{screenPosition.x, screenPosition.y, screenPosition.x + size.width - 1,
             screenPosition.y + size.height - 1};
  // The grid rounds no length past the work area's, nor a window pulled inside it past its far edges.
  YSize gridLimit = area.IsEmpty() ? YSize{} : YSize{area.right - area.left + 1, area.bottom - area.top + 1};
  // Only a window larger than the work area is pulled in and cut; one that fits stays where it is.
  if (!area.IsEmpty() && (size.width > gridLimit.width || size.height > gridLimit.height)) {
    // Work area 0 to 1919 by 0 to 1039, window of 2000 by 800 at 100, 50: x goes to -80 and then
    // 0, y stays 50, the right edge is cut to 1919, and the grid limit becomes 1920 by 990.
    const std::int32_t x = PullInside(rect.left, size.width, area.left, area.right);
    const std::int32_t y = PullInside(rect.top, size.height, area.top, area.bottom);
    rect = {x, y, std::min(x + size.width - 1, area.right), std::min(y + size.height - 1, area.bottom)};
    gridLimit = {area.right - x + 1, area.bottom - y + 1};
  }
  screenPosition = {rect.left, rect.top};
  Store(size, OnPixelGrid({rect.right - rect.left + 1, rect.bottom - rect.top + 1}, gridLimit));
  // Rounding may have changed the size, so the far edges are worked out again from the stored one.
  rect.right = rect.left + size.width - 1;
  rect.bottom = rect.top + size.height - 1;
  // A window inside a host's window only takes the size; the host places it.
  const bool hosted = HasFlag(flags::kEmbedded) || HasFlag(flags::kHostedChild);
  system->SetWindowRect(*this, hosted ? YRect{0, 0, size.width - 1, size.height - 1} : rect);
  OnSizeChanged(old, size);
  if (size != old && HasFlag(flags::kLaidOut)) LayoutWindow();
}

// The work area in unscaled units: 1920 pixels at a window scale of 1.5 give 1280. Without a
// native window the scale counts as 1.
YSize YControl::GetScreenWorkAreaSize() const {
  YWindowSystem* system = GetWindowSystem();
  if (system == nullptr) return {};
  const YRect area = window->HasNativeWindow() ? system->GetWindowWorkArea(*window) : system->GetWorkAreaAt(nullptr);
  const double scale = window->HasNativeWindow() ? system->GetWindowScale(*window, GetGPUSettings().highDpi) : 1.0;
  const double factor = scale > 0 ? 1.0 / scale : 1.0;
  return {static_cast<std::int32_t>(std::lround((area.right - area.left + 1) * factor)),
          static_cast<std::int32_t>(std::lround((area.bottom - area.top + 1) * factor))};
}

// The work area is the one at the target point, not the one the window is on now, so a window can
// move to another screen. Without a native window the position is kept for its creation.
void YControl::MoveWindowOnScreen(YPoint point) {
  YControl& root = *window;
  YWindowSystem* system = GetWindowSystem();
  if (system == nullptr) return;
  const YRect area = system->GetWorkAreaAt(&point);
  const YSize outer = OuterSize(root);
  point.x = PullInside(point.x, outer.width, area.left, area.right);
  point.y = PullInside(point.y, outer.height, area.top, area.bottom);
  if (root.HasNativeWindow())
    system->SetWindowPosition(root, point);
  else
    root.screenPosition = point;
}

// Puts this window centred on the anchor, starting at its bottom edge if below is set and
// otherwise at its top edge. Near the screen's edge it is pulled back inside and may then cover
// the anchor.
void YControl::PlaceNextTo(YControl* anchor, bool below) {
  if (anchor == nullptr) return;
  YControl& root = *window;
  root.SetFlag(flags::kMoveToScreenCentre, false);
  root.SetFlag(flags::kSaveWindowPosition, false);
  // The sizes must be known before the centring below, which subtracts half the window's width.
  root.ComputeMinimalSizes();
  root.SetFlag(flags::kMinimalSizesValid, true);
  YWindowSystem* system = GetWindowSystem();
  if (system == nullptr) return;
  YControl& anchorWindow = *anchor->window;
  YPoint origin;
  if (anchorWindow.HasNativeWindow()) {
    const YPoint screen = system->GetCursorScreenPosition();
    const YPoint inWindow = system->GetCursorWindowPosition(anchorWindow);
    // The cursor's two positions differ by the anchor window's origin on the screen: 500, 400 on
    // the screen and 120, 90 in the window give 380, 310.
    origin = {screen.x - inWindow.x, screen.y - inWindow.y};
  }
  const YSize outer = OuterSize(root);
  const YSize anchorSize = anchor->GetEffectiveSize();
  YPoint at{origin.x + anchor->windowPosition.x + anchorSize.width / 2 - outer.width / 2,
            origin.y + anchor->windowPosition.y + (below ? anchorSize.height : 0)};
  const YRect area = anchorWindow.HasNativeWindow() ? system->GetWindowWorkArea(anchorWindow)
                                                    : system->GetWorkAreaAt(nullptr);
  at.x = PullInside(at.x, outer.width, area.left, area.right);
  at.y = PullInside(at.y, outer.height, area.top, area.bottom);
  root.screenPosition = at;
  root.ResizeWindow(root.size);
  root.ApplyWindowRect();
}
