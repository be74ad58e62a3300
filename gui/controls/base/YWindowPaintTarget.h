#pragma once

#include <memory>

#include "foundation/graphics/YRect.h"
#include "foundation/threads/YExclusiveLock.h"
#include "gui/controls/base/RecordedAreas.h"

class YControl;
class YDrawer;

// What each native window of the control tree paints through: it collects the areas controls
// invalidate (in the control and, passed on, in its window) and paints one control at a time
// through an offset drawer on the window's drawer. The window owns it; the GUI thread uses it.
// The window's part of an area is only recorded when it is added; whatever reads or replaces the
// window's areas merges the records into them first (MergeRecordedAreas).
class YWindowPaintTarget {
 public:
  virtual ~YWindowPaintTarget() = default;
  virtual void OnControlPlaced(YControl&) {}
  // Adds an area of the control (its own coordinates) to repaint; false when it was pending already.
  virtual bool AddPaintArea(YControl& control, const YRect& rect);
  // Paints the control clipped to the rectangle of its own coordinates.
  virtual void PaintControl(YControl& control, const YRect& rect);
  // A drawer set up for the control without a surface, for measuring; the caller attaches the
  // surface's drawer when it paints.
  virtual std::unique_ptr<YDrawer> CreateControlDrawer(YControl& control);
  virtual void ReleaseControlDrawer(std::unique_ptr<YDrawer> drawer) { drawer.reset(); }
  virtual void OnControlHidden(YControl&) {}
  virtual void DropControlCache(YControl&) {}

  // The drawer of the window's surface while a paint pass runs, else null.
  void SetWindowDrawer(YDrawer* drawer) { windowDrawer = drawer; }
  YDrawer* GetWindowDrawer() const { return windowDrawer; }
  // Areas of the window (window coordinates, inclusive) for its pending area, and, invalidated,
  // for its dirty area.
  void RecordPendingArea(YControl& window, const YRect& rect) {
    if (!rect.IsEmpty()) Record(pendingAreas, window, rect);
  }
  void RecordDirtyArea(YControl& window, const YRect& rect) { Record(dirtyAreas, window, rect); }
  // The recorded areas into the window's pending and dirty areas, under the paint lock.
  void MergeRecordedAreas(YControl& window);

  // The process-wide lock of pending areas, paint clips and dirty rectangles. It is taken only
  // briefly and never while painting, so locks that painting takes (a caption's text lock) are
  // always taken before it. Every invalidation takes it, so it spins rather than sleeps, and it is
  // not recursive: no holder calls what takes it.
  static YExclusiveLock& PaintLock() { return paintLock; }

 private:
  void Record(RecordedAreas& areas, YControl& window, const YRect& rect) {
    if (areas.IsFull()) MergeRecordedAreas(window);
    areas.Add(rect);
  }

  static constinit YExclusiveLock paintLock;
  YDrawer* windowDrawer = nullptr;
  // Window coordinates: the pending areas cut to the window's visible rectangle, the dirty ones not.
  RecordedAreas pendingAreas;
  RecordedAreas dirtyAreas;
};
