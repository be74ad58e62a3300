#include <cstdint>
#include <mutex>

#include "foundation/system/Guard.h"
#include "gui/controls/base/PaintRects.h"
#include "gui/controls/base/YControl.h"
#include "gui/controls/base/YWindowPaintTarget.h"
#include "gui/drawing/drawer/YDrawerToYBitmap.h"
#include "gui/styles/YStyle.h"
#include "gui/windows/YWindowSystem.h"

using namespace paint_rects;

namespace {

using PaintLockHold = std::lock_guard<YExclusiveLock>;

// A whole control's area, cut to its visible rectangle.
constexpr YRect kEverything{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};

}  // namespace

void YControl::SetPaintTarget(std::unique_ptr<YWindowPaintTarget> target) {
  PaintLockHold hold(YWindowPaintTarget::PaintLock());
  MergeRecordedAreas();
  window->paintTarget = std::move(target);
  // Controls that found the old target ready to take their areas ask again.
  TreeStateChanged();
}

void YControl::MergeRecordedAreas() const {
  if (YWindowPaintTarget* target = GetPaintTarget()) target->MergeRecordedAreas(*window);
}

void YControl::Invalidate() {
  // The common case, from the fields kept side by side: a control found ready and with nothing
  // pending, invalidated whole. It calls on only as its last step, so it needs no stack frame. Only
  // the owner's thread reads the pending flag, which paints write.
  if (paintReadyAt == GetTreeStateCount() && readyTarget->OnOwnersThread() && !paintPending) {
    // A control found ready shows some of itself.
    pendingPaintArea = readyVisibleRect;
    paintPending = true;
    readyTarget->RecordInvalidArea(*this, readyWindowRect);
    return;
  }
  InvalidateRect(kEverything);
}

bool YControl::IsReadyToPaint() {
  YControl& root = *window;
  if (!root.HasFlag(flags::kLaidOut) || !root.HasNativeWindow() || root.HasFlag(flags::kOpenGLWindow)) return false;
  const YSize effective = GetEffectiveSize();
  if (effective.width <= 0 || effective.height <= 0 || !IsVisibleInTree()) return false;
  readyTarget = root.paintTarget.get();
  readyVisibleRect = visibleRect.IsEmpty() ? kEmpty : visibleRect;
  readyWindowRect = Moved(readyVisibleRect, windowPosition.x, windowPosition.y);
  // A control that shows nothing is asked again at each invalidation, so that the short paths
  // need no test for it.
  paintReadyAt = visibleRect.IsEmpty() ? ~0u : GetTreeStateCount();
  return true;
}

// Out of line, so that Invalidate's common case needs no stack frame.
[[gnu::noinline]] void YControl::InvalidateRect(const YRect& rect) {
  // The common case, from the fields kept side by side: a shown control of a window painted in
  // software, as found while the tree state count stays and the control stays where it was.
  if (paintReadyAt == GetTreeStateCount() && readyTarget->OnOwnersThread()) {
    AddReadyArea(rect);
    return;
  }
  YWindowPaintTarget* target = GetPaintTarget();
  if (target == nullptr) return;
  if (!target->OnOwnersThread()) {
    InvalidateElsewhere(rect);
    return;
  }
  if (IsReadyToPaint()) {
    AddReadyArea(rect);
    return;
  }
  YControl& root = *window;
  if (root.HasFlag(flags::kOpenGLWindow) && root.HasFlag(flags::kLaidOut) && root.HasNativeWindow() && IsShown())
    root.dirty = true;
}

void YControl::AddReadyArea(const YRect& rect) {
  const YRect cut = Intersect(rect, readyVisibleRect);
  if (!cut.IsEmpty()) readyTarget->AddInvalidArea(*this, cut);
}

void YControl::InvalidateElsewhere(const YRect& rect) {
  YControl& root = *window;
  if (!root.HasFlag(flags::kLaidOut) || !root.HasNativeWindow()) return;
  PaintLockHold hold(YWindowPaintTarget::PaintLock());
  if (!IsShown()) return;
  const YRect cut = Intersect(rect, visibleRect);
  if (cut.IsEmpty()) return;
  YWindowPaintTarget* target = GetPaintTarget();
  if (target == nullptr) return;
  target->RecordInvalidAreaElsewhere(Intersect(Moved(cut, windowPosition.x, windowPosition.y), root.visibleRect));
  // Should it move before the paint, the owner paints it at its new place too.
  pendingElsewhere.store(true, std::memory_order_relaxed);
}

void YControl::RecordPendingAreaAtNewPlace() {
  YControl& root = *window;
  YWindowPaintTarget* target = GetPaintTarget();
  if (target == nullptr || !root.HasFlag(flags::kLaidOut) || !root.HasNativeWindow() ||
      root.HasFlag(flags::kOpenGLWindow) || !target->OnOwnersThread())
    return;
  const YSize effective = GetEffectiveSize();
  const YRect own = pendingElsewhere.load(std::memory_order_relaxed)
                        ? Union(pendingPaintArea, {0, 0, effective.width - 1, effective.height - 1})
                        : pendingPaintArea;
  const YRect area = Intersect(Moved(own, windowPosition.x, windowPosition.y), root.visibleRect);
  if (!area.IsEmpty()) target->RecordInvalidArea(*this, area);
}

void YControl::BindOpenGLWindow(bool repaintWhole) {
  if (!IsWindow()) return;
  YWindowSystem* system = GetWindowSystem();
  PaintLockHold hold(YWindowPaintTarget::PaintLock());
  MergeRecordedAreas();
  paintTarget = std::make_unique<YWindowPaintTarget>(system != nullptr ? system->GetGUIThreadMarker() : nullptr);
  SetFlag(flags::kOpenGLWindow, repaintWhole);
  TreeStateChanged();
}

bool YControl::PaintRect(const YRect& rect) {
  if (rect.IsEmpty() || IsOpenGLWindow()) return false;
  YWindowPaintTarget* target = GetPaintTarget();
  if (target == nullptr) return false;
  return target->AddPaintArea(*this, rect);
}

bool YControl::PaintWhole() {
  const YSize effective = GetEffectiveSize();
  return PaintRect({0, 0, effective.width - 1, effective.height - 1});
}

void YControl::InvalidateAll() {
  // The window system lost the surface's picture: all of it is painted again.
  if (!IsWindow()) return;
  PaintWhole();
  const YSize effective = GetEffectiveSize();
  PaintLockHold hold(YWindowPaintTarget::PaintLock());
  MergeRecordedAreas();
  dirty = true;
  dirtyRegion.Clear();
  dirtyRegion.Add({0, 0, effective.width - 1, effective.height - 1});
}

void YControl::FlushInvalidation() {
  YRegion area;
  {
    PaintLockHold hold(YWindowPaintTarget::PaintLock());
    if (!HasNativeWindow()) return;
    MergeRecordedAreas();
    if (!dirty) return;
    dirty = false;
    if (HasFlag(flags::kOpenGLWindow)) {
      const YSize effective = GetEffectiveSize();
      area.Add({0, 0, effective.width - 1, effective.height - 1});
    } else {
      area = dirtyRegion;
    }
    dirtyRegion.Clear();
  }
  YWindowSystem* system = GetWindowSystem();
  if (system == nullptr) return;
  for (const YRect& each : area) system->InvalidateNativeRect(*this, each);
}

YRect YControl::GetDirtyRect() const {
  PaintLockHold hold(YWindowPaintTarget::PaintLock());
  MergeRecordedAreas();
  const YRect bounds = window->dirtyRegion.GetBounds();
  if (bounds.IsEmpty()) return kEmpty;
  return {bounds.left, bounds.top, bounds.right + 1, bounds.bottom + 1};
}

bool YControl::IsDirty() const {
  PaintLockHold hold(YWindowPaintTarget::PaintLock());
  MergeRecordedAreas();
  return window->dirty;
}

YRect YControl::GetPendingPaintArea() const {
  PaintLockHold hold(YWindowPaintTarget::PaintLock());
  if (IsWindow()) MergeRecordedAreas();
  return pendingPaintArea;
}

bool YControl::IsPaintPending() const {
  PaintLockHold hold(YWindowPaintTarget::PaintLock());
  if (IsWindow()) MergeRecordedAreas();
  return paintPending;
}

YRect YControl::GetPaintClip() const {
  PaintLockHold hold(YWindowPaintTarget::PaintLock());
  return paintClip;
}

void YControl::UpdateWindowNow() {
  YControl& root = *window;
  if (!root.HasFlag(flags::kLaidOut) || !root.HasNativeWindow()) return;
  root.FlushInvalidation();
  if (YWindowSystem* system = GetWindowSystem()) system->PaintNow(root);
}

void YControl::RepaintNow() {
  if (!window->HasFlag(flags::kLaidOut)) return;
  Invalidate();
  UpdateWindowNow();
}

void YControl::PerformPaintDispatch(YBitmap& backBuffer) {
  YDrawerToYBitmap surface(GetStyle(), nullptr, &backBuffer);
  PaintThroughDrawer(surface, false);
}

void YControl::PaintThroughDrawer(YDrawer& surface, bool whole) {
  // A surface that lost its picture is painted whole, and the native window is asked for nothing.
  if (whole) PaintWhole();
  Guarded("YControl::PaintThroughDrawer", [&] {
    YWindowPaintTarget* target = GetPaintTarget();
    if (target == nullptr) return;
    struct Attached {
      YWindowPaintTarget& target;
      ~Attached() { target.SetWindowDrawer(nullptr); }
    } attached{*target};
    target->SetWindowDrawer(&surface);
    if (HasFlag(flags::kOpenGLWindow)) {
      PaintTree();
      return;
    }
    YRegion areas;
    {
      PaintLockHold hold(YWindowPaintTarget::PaintLock());
      MergeRecordedAreas();
      areas = pendingRegion;
      pendingRegion.Clear();
      // Spots apart are painted one by one, each with what lies under and over it; the controls'
      // own pending areas lie inside them. What another thread records from here on is merged
      // into the first spot's pass.
      if (areas.GetCount() > 1) DropHeldPendingPaintAreas();
    }
    if (areas.GetCount() <= 1) {
      PropagatePaintArea(nullptr);
      PaintTree();
      return;
    }
    for (const YRect& each : areas) {
      {
        PaintLockHold hold(YWindowPaintTarget::PaintLock());
        pendingPaintArea = each;
        paintPending = true;
      }
      PropagatePaintArea(nullptr);
      PaintTree();
    }
  });
}

void YControl::DropPendingPaintAreas() {
  PaintLockHold hold(YWindowPaintTarget::PaintLock());
  MergeRecordedAreas();
  DropHeldPendingPaintAreas();
}

void YControl::DropHeldPendingPaintAreas() {
  paintPending = false;
  pendingElsewhere.store(false, std::memory_order_relaxed);
  pendingPaintArea = kEmpty;
  for (YControl* child : children) child->DropHeldPendingPaintAreas();
}

void YControl::PropagatePaintArea(const YRect* rect) {
  PaintLockHold hold(YWindowPaintTarget::PaintLock());
  MergeRecordedAreas();
  PropagateHeldPaintArea(rect);
}

void YControl::PropagateHeldPaintArea(const YRect* rect) {
  paintAreaValid = paintPending;
  paintClip = pendingPaintArea;
  if (rect != nullptr) {
    paintAreaValid = true;
    paintClip = Union(paintClip, *rect);
  }
  for (YControl* child : children) {
    if (!child->IsShown()) {
      child->paintPending = child->paintAreaValid = false;
      child->pendingElsewhere.store(false, std::memory_order_relaxed);
      child->pendingPaintArea = kEmpty;
      continue;
    }
    // Where the layout put the child, inside this control's frame and caption as well.
    const YPoint origin = child->OriginInParent();
    const YSize extent = child->GetEffectiveSize();
    const YRect cut =
        Intersect({origin.x, origin.y, origin.x + extent.width - 1, origin.y + extent.height - 1}, paintClip);
    if (cut.IsEmpty() || !paintAreaValid) {
      child->PropagateHeldPaintArea(nullptr);
    } else {
      const YRect own = Moved(cut, -origin.x, -origin.y);
      child->PropagateHeldPaintArea(&own);
    }
  }
  paintPending = false;
  pendingElsewhere.store(false, std::memory_order_relaxed);
  pendingPaintArea = kEmpty;
  pendingRegion.Clear();
}

void YControl::PaintTree() {
  if (!IsShown()) return;
  YWindowPaintTarget* target = GetPaintTarget();
  if (target == nullptr) return;
  if (YStyle* scaled = GetStyle()) scaled->UpdateTextInversion(*this);
  const bool scratch = HasFlag(flags::kPaintScratch);
  SetFlag(flags::kPaintScratchKept, scratch);
  YRect area;
  if (IsOpenGLWindow()) {
    area = visibleRect;
  } else {
    PaintLockHold hold(YWindowPaintTarget::PaintLock());
    area = paintAreaValid ? Intersect(visibleRect, paintClip) : kEmpty;
  }
  // Painting runs without the paint lock.
  if (!area.IsEmpty()) target->PaintControl(*this, area);
  SetFlag(flags::kPaintScratch, HasFlag(flags::kPaintScratchKept));
  for (YControl* child : children) child->PaintTree();
}
