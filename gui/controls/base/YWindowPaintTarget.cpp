#include "gui/controls/base/YWindowPaintTarget.h"

#include "gui/controls/base/PaintRects.h"
#include "gui/controls/base/YControl.h"
#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/YOffsetDrawer.h"
#include "gui/styles/YStyle.h"

using namespace paint_rects;

constinit YExclusiveLock YWindowPaintTarget::paintLock;

bool YWindowPaintTarget::AddPaintArea(YControl& control, const YRect& rect) {
  if (!control.pendingPaintArea.IsEmpty() && Contains(control.pendingPaintArea, rect)) return false;
  control.pendingPaintArea = Union(control.pendingPaintArea, rect);
  control.paintPending = true;
  YControl& root = *control.window;
  const YPoint origin = control.GetWindowPosition();
  RecordPendingArea(root, Intersect(Moved(rect, origin.x, origin.y), root.GetVisibleRect()));
  return true;
}

void YWindowPaintTarget::MergeRecordedAreas(YControl& window) {
  if (pendingAreas.IsEmpty() && dirtyAreas.IsEmpty()) return;
  // An invalidation records the same area twice: merged once, the two areas get the same spots.
  YRegion pending;
  pendingAreas.MergeInto(pending);
  const bool same = pendingAreas == dirtyAreas;
  pendingAreas.Clear();
  if (!pending.IsEmpty()) {
    for (const YRect& each : pending) window.pendingRegion.Add(each);
    window.pendingPaintArea = Union(window.pendingPaintArea, pending.GetBounds());
    window.paintPending = true;
  }
  if (same) {
    for (const YRect& each : pending) window.dirtyRegion.Add(each);
  } else {
    dirtyAreas.MergeInto(window.dirtyRegion);
  }
  dirtyAreas.Clear();
}

void YWindowPaintTarget::PaintControl(YControl& control, const YRect& rect) {
  if (control.GetControlType() == 0 || windowDrawer == nullptr) return;
  const YPoint origin = control.GetWindowPosition();
  // On the stack: one per painted control, every frame.
  YStyledOffsetDrawer drawer(windowDrawer, origin, control.GetEffectiveSize(), control.GetStyle(), &control);
  drawer.SetStateFlags(control.GetDrawState());
  windowDrawer->SetClipRect(Moved(rect, origin.x, origin.y));
  // A native window's picture starts from a cleared surface, so its translucent pixels (rounded
  // corners, soft edges) are blended once however often it repaints.
  if (control.IsWindow() && control.HasNativeWindow())
    windowDrawer->FillRectangle(Moved(rect, origin.x, origin.y), 0, kPaintCopy);
  if (control.PaintBackground(drawer) && !control.IsCollapsed()) control.Paint(drawer);
}

std::unique_ptr<YDrawer> YWindowPaintTarget::CreateControlDrawer(YControl& control) {
  auto drawer = std::make_unique<YStyledOffsetDrawer>(nullptr, YPoint{}, control.GetEffectiveSize(),
                                                      control.GetStyle(), &control);
  drawer->SetStateFlags(control.GetDrawState());
  return drawer;
}
