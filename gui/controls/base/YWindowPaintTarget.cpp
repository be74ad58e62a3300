#include "gui/controls/base/YWindowPaintTarget.h"

#include <mutex>

#include "gui/controls/base/PaintRects.h"
#include "gui/controls/base/YControl.h"
#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/YOffsetDrawer.h"
#include "gui/styles/StyleVocabulary.h"
#include "gui/styles/YStyle.h"

using namespace paint_rects;

constinit YExclusiveLock YWindowPaintTarget::paintLock;
constinit const std::atomic<const void*> YWindowPaintTarget::noOwner{nullptr};

bool YWindowPaintTarget::AddPaintArea(YControl& control, const YRect& rect) {
  if (!control.pendingPaintArea.IsEmpty() && Contains(control.pendingPaintArea, rect)) return false;
  control.pendingPaintArea = Union(control.pendingPaintArea, rect);
  control.paintPending = true;
  const YPoint origin = control.GetWindowPosition();
  const YRect area = Intersect(Moved(rect, origin.x, origin.y), control.window->GetVisibleRect());
  if (!area.IsEmpty()) Record(paintAreas, control, area);
  return true;
}

bool YWindowPaintTarget::AddInvalidArea(YControl& control, const YRect& rect) {
  // The fields of the ready control's cache line only: a control's visible rectangle lies inside
  // its window's.
  if (control.paintPending && Contains(control.pendingPaintArea, rect)) return false;
  control.pendingPaintArea = Union(control.pendingPaintArea, rect);
  control.paintPending = true;
  // The rectangle lies inside the visible one, so that is not empty.
  const YRect& visible = control.readyVisibleRect;
  const YRect& inWindow = control.readyWindowRect;
  Record(invalidAreas, control, Moved(rect, inWindow.left - visible.left, inWindow.top - visible.top));
  return true;
}

void YWindowPaintTarget::RecordInvalidAreaElsewhere(const YRect& rect) {
  if (rect.IsEmpty()) return;
  // The owner merges what it reads; a full record grows its last box instead.
  if (elsewhereAreas.IsFull()) {
    elsewhereAreas.Widen(rect);
  } else {
    elsewhereAreas.Add(rect);
  }
}

void YWindowPaintTarget::MergeInvalid(YControl& window, const RecordedAreas& areas) {
  if (areas.IsEmpty()) return;
  window.dirty = true;
  if (window.HasFlag(flags::kOpenGLWindow)) return;
  // Merged once, the pending and the dirty area get the same spots.
  YRegion merged;
  areas.MergeInto(merged);
  for (const YRect& each : merged) {
    window.pendingRegion.Add(each);
    window.dirtyRegion.Add(each);
  }
  window.pendingPaintArea = Union(window.pendingPaintArea, merged.GetBounds());
  window.paintPending = true;
}

void YWindowPaintTarget::MergeOwnAreas(YControl& window) {
  MergeInvalid(window, invalidAreas);
  invalidAreas.Clear();
  if (paintAreas.IsEmpty()) return;
  YRegion merged;
  paintAreas.MergeInto(merged);
  paintAreas.Clear();
  for (const YRect& each : merged) window.pendingRegion.Add(each);
  window.pendingPaintArea = Union(window.pendingPaintArea, merged.GetBounds());
  window.paintPending = true;
}

void YWindowPaintTarget::RecordAfterMerge(RecordedAreas& areas, YControl& control, const YRect& rect) {
  {
    std::lock_guard<YExclusiveLock> hold(paintLock);
    MergeRecordedAreas(*control.window);
  }
  areas.Add(rect);
}

void YWindowPaintTarget::MergeRecordedAreas(YControl& window) {
  if (!HasOwner() || OnOwnersThread()) MergeOwnAreas(window);
  MergeInvalid(window, elsewhereAreas);
  elsewhereAreas.Clear();
}

void YWindowPaintTarget::PaintControl(YControl& control, const YRect& rect) {
  if (control.GetControlType() == style::kLookEmpty || windowDrawer == nullptr) return;
  const YPoint origin = control.GetWindowPosition();
  // On the stack: one per painted control, every frame.
  YStyledOffsetDrawer drawer(windowDrawer, origin, control.GetEffectiveSize(), control.GetStyle(), &control);
  drawer.SetStateFlags(control.GetDrawState());
  windowDrawer->SetClipRect(Moved(rect, origin.x, origin.y));
  // A native window's picture starts from a cleared surface, so its translucent pixels (rounded
  // corners, soft edges) are blended once however often it repaints; one that copies over the
  // whole area needs none.
  if (control.IsWindow() && control.HasNativeWindow() && !control.CopiesOver(rect))
    windowDrawer->FillRectangle(Moved(rect, origin.x, origin.y), 0, kPaintCopy);
  if (control.PaintBackground(drawer) && !control.IsCollapsed()) control.Paint(drawer);
}

std::unique_ptr<YDrawer> YWindowPaintTarget::CreateControlDrawer(YControl& control) {
  auto drawer = std::make_unique<YStyledOffsetDrawer>(nullptr, YPoint{}, control.GetEffectiveSize(),
                                                      control.GetStyle(), &control);
  drawer->SetStateFlags(control.GetDrawState());
  return drawer;
}
