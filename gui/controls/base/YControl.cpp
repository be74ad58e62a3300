/*
 * Keeps the tree of controls consistent while controls are created, moved, placed and deleted.
 * Children share a pointer to the window at the top of their tree, and that window holds the
 * focused control and the default buttons. Before part of the tree goes or moves, the window must
 * forget its pointers into it; then the child lists change, and layout and hit testing are told.
 * Placement runs downward, since a child's window position and visible area derive from its
 * parent's. Requests such as drops run upward until a control answers them.
 */
#include "gui/controls/base/YControl.h"

#include <algorithm>
#include <cassert>
#include <memory>
#include <utility>

#include "foundation/containers/StableSort.h"
#include "foundation/system/YException.h"
#include "gui/controls/base/ControlDispatchScope.h"
#include "gui/controls/base/YControlDeletionWatch.h"
#include "gui/controls/base/YControlDrag.h"
#include "gui/controls/base/YControlServices.h"
#include "gui/controls/base/YDesktop.h"
#include "gui/controls/base/YLayout.h"
#include "gui/controls/base/YWindowPaintTarget.h"
#include "gui/styles/YStyle.h"
#include "gui/windows/YWindows.h"

namespace {

// As a local static it is initialised at the first call, so controls built during static
// initialisation can already read it.
bool& EndOnDeactivationDefault() {
  static bool on = false;
  return on;
}

// Folds the four bytes of a tag into one and takes it modulo 16: 0x43434249 folds to 0x0B, entry
// 11. Tags with the same bytes in another order share an entry, which the search resolves by
// stepping on.
std::int32_t HomeEntry(std::uint32_t tag) {
  const std::uint32_t folded = (tag ^ (tag >> 8) ^ (tag >> 16) ^ (tag >> 24)) & 0xFF;
  return std::int32_t(folded % 16);
}

}  // namespace

// ResetToDefaults copies the value into a control's flag, so a change reaches controls built or
// reset afterwards and leaves the flags of existing ones alone.
void YControl::SetEndOnDeactivationDefault(bool on) { EndOnDeactivationDefault() = on; }

YControl::YControl(YWindowsModule* desktopModule) : events(new YControlEvents(inputHandlersJoined)) {
  ResetToDefaults();
  module = desktopModule;
  // Has to follow the reset, which overwrites the flag bytes as a whole.
  SetFlag(flags::kDesktop, true);
}

YControl::YControl(YControl* parentControl, const YString& controlName) : events(new YControlEvents(inputHandlersJoined)) {
  // The destructor does not run for a constructor that fails: the events go here, up to a parent
  // list that cannot grow.
  try {
    ResetToDefaults();
    name = controlName;
    if (parentControl == nullptr) return;
    module = parentControl->module;
    colorize = parentControl->colorize;
    // A control made on the desktop becomes a window: it takes over module and colour, but does
    // not enter the desktop's child list.
    if (parentControl->IsDesktop()) {
      // A window is where its tab ring turns, never a stop of it.
      SetFlag(flags::kTabStop, false);
      return;
    }
    // The step that can fail comes before the parent is recorded; if it throws, the parent's list
    // does not hold the failed control.
    parentControl->children.push_back(this);
    parent = parentControl;
    LayoutInputChanged();
    HitRectChanged();
    window = parentControl->window;
  } catch (...) {
    YControlEvents::Release(events);
    throw;
  }
}

void YControl::ResetToDefaults() {
  std::copy(std::begin(flags::kDefaults), std::end(flags::kDefaults), flagBytes.begin());
  TreeStateChanged();
  childHits.MarkStale();
  HitRectChanged();
  // Set after the defaults were copied, which would otherwise overwrite it.
  SetFlag(flags::kEndOnDeactivation, EndOnDeactivationDefault());
  name = YString("IDNotDefined");
  Store(position, {});
  Store(size, {});
  Store(minimalSize, {});
  maximalSize = {kUnlimitedExtent, kUnlimitedExtent};
  Store(collapsedSize, {});
  ownCollapsed = 0;
  // The control follows its own byte until it is bound to the state of another one.
  collapsedState = &ownCollapsed;
  // The flags and collapsed state above are layout inputs too.
  LayoutInputChanged();
  CollapsedStatesChanged();
  captionType = 0;
  controlType = 4;
  fontIndex = 0;
  captionBarButtons = 0x1f;
  colorize = 0x808080;
  resizeBorderWidth = 24;
}

YControl::~YControl() {
  // A dispatch may hold this control's address as known shown and enabled.
  TreeStateChanged();
  LayoutInputChanged();
  // Marks the watches that code further up the call stack holds, so that it can tell the control
  // is gone when control returns to it.
  for (YControlDeletionWatch* watch = deletionWatches; watch != nullptr; watch = watch->outer) watch->deleted = true;
  deletionWatches = nullptr;
  if (IsDesktop()) {
    ClearAttachments();
    YControlEvents::Release(events);
    return;
  }
  const bool laidOut = window->HasFlag(flags::kLaidOut);
  // Keeps layout that depends on this flag from running on a half-dismantled tree. The old value
  // returns near the end, except when the window itself is going.
  window->SetFlag(flags::kLaidOut, false);
  // Fires while children, caption and attachments still exist, so handlers can read them.
  Fire(events->Destroyed);
  YControlDrag::Get().Forget(this);
  for (YControl* child : children) child->OnParentDestroying();

  // Nothing of the window may point into what goes now.
  window->ForgetSubtree(this);
  if (YWindowPaintTarget* target = GetPaintTarget()) target->DropControlCache(*this);
  Store(scrollOffset, {});
  nextInRing = previousInRing = nullptr;
  focusedControl = focusChild = hoverChild = captureChild = nullptr;
  defaultButtons.clear();
  caption.reset();

  if (IsWindow() && HasNativeWindow() && IsWindowShown()) {
    if (YWindowSystem* system = GetWindowSystem()) system->HideNativeWindow(*this);
  }
  // Written directly, since SetClientControl would also touch the flags of the control being
  // destroyed.
  if (parent != nullptr && parent->clientControl == this) parent->clientControl = nullptr;
  SetFlag(flags::kPlacementChanged, false);
  attachedObjects.clear();
  while (!children.empty()) delete children.front();
  DeleteLayouts();
  if (placingLayout != nullptr) placingLayout->RemoveControl(*this);

  if (parent != nullptr) {
    auto& siblings = parent->children;
    // The parent's loop that deletes its first child until none is left relies on this removal to
    // come to an end.
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    HitRectChanged();
  }
  if (IsWindow()) {
    DestroyNativeWindow();
    SetFlag(flags::kAutoSaveState, false);
    std::vector<YControl*> owned;
    // The list is emptied before the owned windows close, and their owner link is cut first, so
    // their closing cannot change the vector being walked or reach back to this window.
    owned.swap(ownedWindows);
    for (YControl* ownedWindow : owned) {
      ownedWindow->ownerWindow = nullptr;
      ownedWindow->CloseWindow();
    }
    if (ownerWindow != nullptr) {
      auto& list = ownerWindow->ownedWindows;
      list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
  }
  if (!IsWindow()) window->SetFlag(flags::kLaidOut, laidOut);
  YControlEvents::Release(events);
  ClearAttachments();
  NotifyDestroyed();
}

// Called on the window while the removed control still has its parent, because the subtree tests
// climb the parent links.
void YControl::ForgetSubtree(YControl* removed) {
  // Only the removed control's parent points at it; a capture held inside it is let go whole.
  if (focusedControl != nullptr && focusedControl->IsInSubtreeOf(removed)) focusedControl = nullptr;
  // Enter would press a default button that is gone.
  std::erase_if(defaultButtons, [removed](const YControl* button) { return button->IsInSubtreeOf(removed); });
  YControl* above = removed->parent;
  if (above == nullptr) return;
  if (above->focusChild == removed) above->focusChild = nullptr;
  if (above->hoverChild == removed) above->hoverChild = nullptr;
  if (above->captureChild == removed) above->ReleaseCaptureChain();
}

// A control counts as part of its own subtree; a null root matches nothing.
bool YControl::IsInSubtreeOf(const YControl* root) const {
  for (const YControl* control = this; control != nullptr; control = control->parent)
    if (control == root) return true;
  return false;
}

// Checks the invariant that focus, hover and capture pointers name direct children and that the
// focused control belongs to this window.
bool YControl::InputPointersAreValid() const {
  const YControl* focused = window->focusedControl;
  if (focused != nullptr && focused->window != window) return false;
  bool valid = true;
  // A lambda cannot name itself, so it receives itself as an argument in order to recurse.
  auto check = [&](const YControl& control, auto& self) -> void {
    for (const YControl* pointer : {control.focusChild, control.hoverChild, control.captureChild})
      if (pointer != nullptr && std::find(control.children.begin(), control.children.end(), pointer) ==
                                    control.children.end())
        valid = false;
    for (const YControl* child : control.children) self(*child, self);
  };
  check(*window, check);
  return valid;
}

// Deletes the objects that the control owns and empties the entries of the others, whose objects
// live on elsewhere.
void YControl::ClearAttachments() {
  for (std::size_t entry = 0; entry < attachments.size(); ++entry) {
    if (holders[entry].kind == kOwned && holders[entry].owned)
      delete static_cast<YOwnedObjectSlot::Object*>(attachments[entry].data);
    attachments[entry] = {};
    holders[entry] = {};
  }
}

// Tag 0 marks a free entry and is never found. The search does not stop at a free entry, because a
// release may leave a gap ahead of a tag that was pushed on: two tags with home 15 land in 15 and
// 0, and the second must be found after the first is gone.
std::int32_t YControl::FindAttachmentEntry(std::uint32_t tag) const {
  if (tag == 0) return -1;
  const std::int32_t home = HomeEntry(tag);
  for (std::int32_t step = 0; step < 16; ++step) {
    const std::int32_t entry = (home + step) % 16;
    if (attachments[std::size_t(entry)].tag == tag) return entry;
  }
  return -1;
}

void YControl::SetAttachment(std::uint32_t tag, void* object, AttachmentKind kind, bool owned) {
  if (tag == 0) throw YException("An attachment needs a tag.");
  // An existing entry is looked for before a free one; otherwise a gap nearer the home entry would
  // give the same tag two entries.
  std::int32_t entry = FindAttachmentEntry(tag);
  for (std::int32_t step = 0; entry < 0 && step < 16; ++step) {
    const std::int32_t candidate = (HomeEntry(tag) + step) % 16;
    if (attachments[std::size_t(candidate)].tag == 0) entry = candidate;
  }
  if (entry < 0) throw YException("The control has no free attachment entry.");
  AttachmentHolder& holder = holders[std::size_t(entry)];
  YAttachmentSlot& slot = attachments[std::size_t(entry)];
  // Setting the same object again must not delete it, hence the comparison.
  if (holder.kind == kOwned && holder.owned && slot.data != object)
    delete static_cast<YOwnedObjectSlot::Object*>(slot.data);
  slot = {tag, object};
  // Ownership counts for the owned kind alone; for other kinds the argument is ignored.
  holder = {kind, owned && kind == kOwned};
}

// Null can mean a missing tag as well as a tag stored with a null object.
void* YControl::GetAttachment(std::uint32_t tag) const {
  const std::int32_t entry = FindAttachmentEntry(tag);
  return entry < 0 ? nullptr : attachments[std::size_t(entry)].data;
}

void YControl::ReleaseAttachment(std::uint32_t tag) {
  const std::int32_t entry = FindAttachmentEntry(tag);
  if (entry < 0) return;
  AttachmentHolder& holder = holders[std::size_t(entry)];
  if (holder.kind == kOwned && holder.owned) delete static_cast<YOwnedObjectSlot::Object*>(attachments[std::size_t(entry)].data);
  attachments[std::size_t(entry)] = {};
  holder = {};
}

// Takes ownership and ignores null. The object takes the control's colour unless it asks to keep
// its own.
void YControl::AttachObject(std::unique_ptr<YAttachedObject> object) {
  if (object == nullptr) return;
  object->control = this;
  if (!object->KeepsOwnColor()) object->color = colorize;
  attachedObjects.push_back(std::move(object));
}

// Hands ownership back to the caller, or returns null and changes nothing if the object is not
// attached here.
std::unique_ptr<YAttachedObject> YControl::DetachObject(const YAttachedObject* object) {
  const auto found = std::find_if(attachedObjects.begin(), attachedObjects.end(),
                                  [object](const std::unique_ptr<YAttachedObject>& held) { return held.get() == object; });
  if (found == attachedObjects.end()) return nullptr;
  std::unique_ptr<YAttachedObject> detached = std::move(*found);
  attachedObjects.erase(found);
  detached->control = nullptr;
  // Comes last, so the layout no longer finds the object.
  RefreshLayout();
  return detached;
}

void YControl::SetClientControl(YControl* child) {
  if (clientControl == child) return;
  // Writes to the former client, which must therefore still exist.
  if (clientControl != nullptr) clientControl->SetFlag(flags::kPlacedByLayout, false);
  clientControl = child;
  if (child != nullptr) child->SetFlag(flags::kPlacedByLayout, true);
}

std::int32_t CompareChildOrderKey(const YControl* a, const YControl* b) {
  // Three-way: a difference of two keys far apart would overflow.
  const std::int32_t left = a->GetOrderKey();
  const std::int32_t right = b->GetOrderKey();
  return left < right ? -1 : (left > right ? 1 : 0);
}

void YControl::SortChildren() {
  const auto count = static_cast<std::int32_t>(children.size());
  if (count < 2) return;
  // The scratch comes from the heap: a window may hold more children than a stack should carry.
  const std::unique_ptr<YControl*[]> scratch(new YControl*[children.size()]);
  // Stability matters: children with equal keys keep the order they had.
  StableSortWithScratch(children.data(), count, scratch.get(),
                        [](const YControl* a, const YControl* b) { return CompareChildOrderKey(a, b); });
  childHits.MarkStale();
}

// Climbs from here to the top, so that no ancestor still leads to a captured child, and then gives
// up the native mouse capture if there is a native window.
void YControl::ReleaseCaptureChain() {
  for (YControl* control = this; control != nullptr; control = control->parent) control->captureChild = nullptr;
  if (window->HasNativeWindow()) {
    if (YWindowSystem* system = GetWindowSystem()) system->SetMouseCapture(*window, false);
  }
}

void YControl::ClearWindowInput() {
  Store(scrollOffset, {});
  nextInRing = previousInRing = nullptr;
  focusedControl = focusChild = hoverChild = captureChild = nullptr;
  defaultButtons.clear();
}

// Deletes the children from the given index on and tells whether the focused control was among
// them. A positive index also spares children flagged as kept; with 0 those go too.
bool YControl::DeleteChildren(std::int32_t first) {
  if (captureChild != nullptr && !IsWindow()) ReleaseCaptureChain();
  SetClientControl(nullptr);
  if (first <= 0) SetFlag(flags::kPlacementChanged, false);
  bool focusDeleted = false;
  const YControl* focused = window->focusedControl;
  // A deletion shifts the next child into this index, so it advances past kept children alone.
  // From A, B, C, D with a start of 1 and C kept, B goes, C is stepped over and D goes.
  std::size_t index = std::size_t(std::max(first, 0));
  while (children.size() > index) {
    YControl* child = children[index];
    if (first > 0 && child->HasFlag(flags::kKeptOnDeleteChildren)) {
      ++index;
      continue;
    }
    // Applies when the capture ends at this child; one held deeper is released as the recursion
    // reaches its holder.
    if (captureChild == child && child->captureChild == nullptr) ReleaseCaptureChain();
    // Each child's own deletion clears the window's focused control: the one from the start is
    // looked for in each subtree that goes (and forgotten once it went).
    if (focused != nullptr && focused->IsInSubtreeOf(child)) {
      focusDeleted = true;
      focused = nullptr;
    }
    child->DeleteChildren(0);
    delete child;
  }
  // Focus is dropped even if it lay outside the deleted part; the result lets the caller decide
  // whether to set it anew.
  window->focusedControl = nullptr;
  ClearWindowInput();
  assert(window->InputPointersAreValid());
  return focusDeleted;
}

// Moves the control with its subtree. Null or the desktop as the new parent turns it into a window
// of its own, and the present parent makes the call do nothing.
void YControl::Reparent(YControl* newParent) {
  if (newParent != nullptr && newParent->IsDesktop()) newParent = nullptr;
  if (newParent == parent) return;
  if (parent != nullptr && parent->clientControl == this) parent->SetClientControl(nullptr);
  if (placingLayout != nullptr) placingLayout->RemoveControl(*this);
  // Runs while the window pointer is still the old one, because the paint target and style whose
  // caches are dropped are found through it.
  CommitPlacement();
  YControl* oldWindow = window;
  oldWindow->ForgetSubtree(this);
  if (parent != nullptr) {
    auto& siblings = parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    HitRectChanged();
  }
  // The child lists of both parents are layout inputs.
  LayoutInputChanged();
  parent = newParent;
  LayoutInputChanged();
  TreeStateChanged();
  window = newParent != nullptr ? newParent->window : this;
  if (newParent != nullptr) newParent->children.push_back(this);
  HitRectChanged();
  // Descendants hold their own copy of the window pointer, so it has to be renewed through the
  // whole subtree.
  auto spread = [](YControl& control, auto& self) -> void {
    for (YControl* child : control.children) {
      child->window = control.window;
      self(*child, self);
    }
  };
  spread(*this, spread);
  // Nothing of the subtree's old input state survives the move, in either window.
  focusChild = hoverChild = captureChild = nullptr;
  window->ClearWindowInput();
  if (oldWindow != window) oldWindow->ClearWindowInput();
  auto acceptsFiles = [](const YControl& control, auto& self) -> bool {
    for (const YControl* child : control.children)
      if (self(*child, self)) return true;
    return control.HasFlag(flags::kAcceptsFiles);
  };
  // One control in the moved subtree that accepts files is enough to set the flag on the new
  // window and on windows enclosing it.
  if (acceptsFiles(*this, acceptsFiles)) {
    for (YControl* enclosing = window; enclosing != nullptr;
         enclosing = enclosing->parent != nullptr ? enclosing->parent->window : nullptr)
      enclosing->SetFlag(flags::kAcceptsFiles, true);
  }
  assert(window->InputPointersAreValid() && oldWindow->InputPointersAreValid());
}

// Leaves out the control itself: two children, one of them with three of its own, give 5.
std::int32_t YControl::CountDescendants() const {
  std::int32_t count = 0;
  for (const YControl* child : children) count += 1 + child->CountDescendants();
  return count;
}

// Joins the names from the top down, each cut to the given length: Main, Toolbar and Save with a
// length of 4 give Main_Tool_Save. Empty names are skipped without leaving a double underscore.
YString YControl::GetPathName(std::int32_t maximalLength) const {
  std::vector<const YControl*> chain;
  for (const YControl* control = this; control != nullptr; control = control->parent) chain.push_back(control);
  YString path;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const YString& part = (*it)->name;
    if (part.IsEmpty()) continue;
    if (!path.IsEmpty()) path.Append(YString("_"));
    path.Append(part.GetLength() > maximalLength ? part.Mid(0, std::max(maximalLength, 0)) : part);
  }
  return path;
}

void YControl::ShowHelpPage(YHelpExport& help, const YString& topic, std::int32_t placement) {
  // Both flags go off before the window shows, so that losing activation does not end it during
  // the export and closing it does not save its state.
  window->SetFlag(flags::kEndOnDeactivation, false);
  window->SetFlag(flags::kAutoSaveState, false);
  // Shown as a user would see it: visible and laid out, so that closing hides it again.
  window->ShowWindow();
  struct Closer {
    YControl& shown;
    ~Closer() { shown.CloseWindow(); }
  } closer{*window};
  if (YControlHelpService* service = GetControlHelpService()) service->ShowHelpSubWindow(*window, help, topic, placement);
}

std::int32_t YControl::ComputePlasticSize(std::int32_t, std::int32_t) {
  throw YException(YString("Service \"compute plastic control size\" is not implemented."), 1);
}

// Drops the cached painting and caption after a placement change. An unflagged control ends the
// descent, so a flagged child is reached only through flagged ancestors.
void YControl::CommitPlacement() {
  if (!HasFlag(flags::kPlacementChanged)) return;
  SetFlag(flags::kPlacementChanged, false);
  if (YWindowPaintTarget* target = GetPaintTarget()) target->DropControlCache(*this);
  if (YStyle* scaled = GetStyle()) scaled->ReleaseCaption(*this);
  for (YControl* child : children) child->CommitPlacement();
}

// Without a style there is nothing to paint, and the result is true.
bool YControl::PaintBackground(YDrawer& drawer) {
  YStyle* scaled = GetStyle();
  return scaled == nullptr || scaled->PaintLook(*this, drawer);
}

void YControl::OnWindowHidden() { Post(events->Hidden); }

// The default passes the question to the parent; at the top, 0 says that nobody took it.
std::int32_t YControl::OnDragOver(YControl* source, const YString& data, YPoint point) {
  return parent != nullptr ? parent->OnDragOver(source, data, point) : 0;
}

std::int32_t YControl::AcceptDrop(YControl* source, const YString& data, YPoint point) {
  return parent != nullptr ? parent->AcceptDrop(source, data, point) : 0;
}

std::int32_t YControl::AcceptFiles(const YStringList& files, bool drop) {
  return parent != nullptr ? parent->AcceptFiles(files, drop) : 0;
}

bool YControl::Fire(YControlEvent& event, YPoint point) {
  YControlEventArgs args;
  args.control = this;
  args.x = point.x;
  args.y = point.y;
  return event.Fire(args);
}

// Same arguments as Fire, but the event goes into the global queue instead of straight to the
// handlers.
bool YControl::Post(YControlEvent& event, YPoint point) {
  YControlEventArgs args;
  args.control = this;
  args.x = point.x;
  args.y = point.y;
  return event.Post(&GlobalEventQueue(), args);
}

void YControl::Place(YPoint positionInParent, YSize placedSize) {
  // Saved before StorePlace changes it; the comparison below needs the old position.
  const YPoint before = windowPosition;
  ForgetPaintPlace();
  // Window positions add up along the parents: a control at 10, 20 in a parent at 100, 50 lies at
  // 110, 70. One without a parent is the origin.
  StorePlace(positionInParent, placedSize,
             parent != nullptr ? YPoint{parent->windowPosition.x + positionInParent.x,
                                        parent->windowPosition.y + positionInParent.y}
                               : YPoint{});
  // An area still waiting to be painted was recorded for the old position and must be noted again
  // for the new one.
  if ((paintPending || pendingElsewhere.load(std::memory_order_relaxed)) && windowPosition != before)
    RecordPendingAreaAtNewPlace();
  const YSize effective = GetEffectiveSize();
  // Edges are inclusive, so a size of 80 x 20 gives 0, 0, 79, 19.
  frameRect = {0, 0, effective.width - 1, effective.height - 1};
  visibleRect = frameRect;
  if (parent != nullptr) {
    // The parent's visible rectangle in this control's coordinates cuts it.
    const YRect& outer = parent->visibleRect;
    visibleRect.left = std::max(visibleRect.left, outer.left - position.x);
    visibleRect.top = std::max(visibleRect.top, outer.top - position.y);
    // With a parent visible up to 99, a control at 60 that is 80 wide shows up to min(79, 99 - 60)
    // = 39.
    visibleRect.right = std::min(visibleRect.right, outer.right - position.x);
    visibleRect.bottom = std::min(visibleRect.bottom, outer.bottom - position.y);
    // Gives fully hidden controls one common empty rectangle, which also makes their children come
    // out empty.
    if (visibleRect.IsEmpty()) visibleRect = {0, 0, -1, -1};
  }
  HitRectChanged();
  // The children keep their place in the parent, but their window positions and visible areas have
  // to be computed again.
  for (YControl* child : children) child->Place(child->position, child->size);
  SetFlag(flags::kPlaced, true);
}

YWindowSystem* YControl::GetWindowSystem() const {
  // During a dispatch the scope already holds the window system, which spares the lookup.
  if (ControlDispatchScope* scope = ControlDispatchScope::For(*this)) return scope->system;
  YWindows* manager = YWindows::Get();
  return manager != nullptr ? manager->GetWindowSystem() : nullptr;
}

YWindowClient* YControl::GetWindowClient() const { return window->HasNativeWindow() ? window : nullptr; }

// The style before scaling: the window's own, else the desktop's default, or null without a
// desktop.
YStyle* YControl::GetBaseStyle() const {
  if (window->style != nullptr) return window->style;
  YDesktop* desktop = YDesktop::Of(module);
  return desktop != nullptr ? desktop->GetDefaultStyle() : nullptr;
}

YStyle* YControl::GetStyle() const {
  ControlDispatchScope* scope = ControlDispatchScope::For(*this);
  // The flag tells a style found to be null from one not looked up yet, so a missing style is
  // remembered too.
  if (scope != nullptr && scope->styleKnown) return scope->style;
  YStyle* base = window->style;
  if (base == nullptr) {
    YDesktop* desktop = YDesktop::Of(module);
    base = desktop != nullptr ? desktop->GetDefaultStyle() : nullptr;
  }
  YStyle* scaled = base != nullptr ? base->GetStyleForWindow(window) : nullptr;
  if (scope != nullptr) {
    scope->style = scaled;
    scope->styleKnown = true;
  }
  return scaled;
}

// Without a style the length comes back unscaled.
std::int32_t YControl::ScaleLength(std::int32_t length) const {
  YStyle* scaled = GetStyle();
  return scaled != nullptr ? scaled->ScaleX(length) : length;
}

// Acts on the window whichever control gets the request, and QueryClose can refuse it.
void YControl::OnCloseRequest() {
  if (window->QueryClose()) window->CloseWindow();
}

YWindowFlags YControl::GetWindowFlags() const {
  YWindowFlags result;
  result.active = HasFlag(flags::kActive);
  result.dialog = HasFlag(flags::kDialog);
  result.activateOnClick = HasFlag(flags::kActivateOnClick);
  result.acceptFiles = HasFlag(flags::kAcceptsFiles);
  result.resizableX = HasFlag(flags::kResizableX);
  result.resizableY = HasFlag(flags::kResizableY);
  result.minimum = minimalSize;
  result.maximum = maximalSize;
  return result;
}

void YControl::OnNativeResize(std::int32_t width, std::int32_t height) {
  const YSize old = size;
  // Stored before the layout, which works with the new size; the size hook runs last and gets both
  // old and new.
  Store(size, {width, height});
  if (HasFlag(flags::kLaidOut)) LayoutWindow();
  OnSizeChanged(old, size);
}

void YControl::OnCaptureLost() {
  // Walks down the chain, fetching the next control before clearing the pointer to it. Unlike
  // ReleaseCaptureChain it makes no call to the window system, as the capture is already lost.
  for (YControl* control = this; control != nullptr;) control = std::exchange(control->captureChild, nullptr);
}
