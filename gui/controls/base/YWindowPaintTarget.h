#pragma once

#include <memory>

#include "foundation/graphics/YRect.h"
#include "foundation/threads/YExclusiveLock.h"

class YControl;
class YDrawer;

// What each native window of the control tree paints through: it collects the areas controls
// invalidate (in the control and, passed on, in its window) and paints one control at a time
// through an offset drawer on the window's drawer. The window owns it; the GUI thread uses it.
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
  // Off: areas stay in the control and are not passed on to the window.
  void SetPropagateToRoot(bool on) { propagateToRoot = on; }

  // The process-wide lock of pending areas, paint clips and dirty rectangles. It is taken only
  // briefly and never while painting, so locks that painting takes (a caption's text lock) are
  // always taken before it. Every invalidation takes it, so it spins rather than sleeps, and it is
  // not recursive: no holder calls what takes it.
  static YExclusiveLock& PaintLock() { return paintLock; }

 private:
  static constinit YExclusiveLock paintLock;
  YDrawer* windowDrawer = nullptr;
  bool propagateToRoot = true;
};
