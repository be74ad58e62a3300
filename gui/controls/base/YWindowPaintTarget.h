#pragma once

#include <atomic>
#include <memory>

#include "foundation/graphics/YRect.h"
#include "foundation/threads/ThreadMarker.h"
#include "foundation/threads/YExclusiveLock.h"
#include "gui/controls/base/RecordedAreas.h"

class YControl;
class YDrawer;

// What each native window of the control tree paints through: it collects the areas controls
// invalidate (in the control and, passed on, in its window) and paints one control at a time
// through an offset drawer on the window's drawer. The window owns it.
// The window's part of an area is only recorded when it is added; whatever reads or replaces the
// window's areas merges the records into them first (MergeRecordedAreas). The owner's thread (the
// GUI thread) writes its records and the controls' pending areas without a lock; another thread's
// invalidation writes only the window's part, into records of its own under the paint lock.
class YWindowPaintTarget {
 public:
  // The thread whose invalidations need no lock is the one whose marker the pointer holds (a
  // window system's GUI thread); without one, every invalidation takes the lock.
  using OwnerMarker = std::shared_ptr<const std::atomic<const void*>>;
  explicit YWindowPaintTarget(OwnerMarker ownerMarker = nullptr)
      : owner(std::move(ownerMarker)), ownerThread(owner != nullptr ? owner.get() : &noOwner) {}
  virtual ~YWindowPaintTarget() = default;
  virtual void OnControlPlaced(YControl&) {}
  // Paints the control clipped to the rectangle of its own coordinates.
  virtual void PaintControl(YControl& control, const YRect& rect);
  // A drawer set up for the control without a surface, for measuring; the caller attaches the
  // surface's drawer when it paints.
  virtual std::unique_ptr<YDrawer> CreateControlDrawer(YControl& control);
  virtual void ReleaseControlDrawer(std::unique_ptr<YDrawer> drawer) { drawer.reset(); }
  virtual void OnControlHidden(YControl&) {}
  virtual void DropControlCache(YControl&) {}

  bool HasOwner() const { return owner != nullptr; }
  bool OnOwnersThread() const { return ownerThread->load(std::memory_order_relaxed) == ThreadMarker(); }
  // Adds an area of the control (its own coordinates) to repaint, on the owner's thread; false
  // when it was pending already. A paint area is only painted (the window system keeps its
  // picture); an invalid area is flushed to the window system too, and comes from a control
  // IsReadyToPaint found ready, inside its visible rectangle.
  bool AddPaintArea(YControl& control, const YRect& rect);
  bool AddInvalidArea(YControl& control, const YRect& rect);
  // A non-empty area of the control's window (window coordinates, inclusive) to repaint and
  // flush; the owner's.
  void RecordInvalidArea(YControl& control, const YRect& rect) { Record(invalidAreas, control, rect); }
  // The same from another thread, under the paint lock.
  void RecordInvalidAreaElsewhere(const YRect& rect);

  // The drawer of the window's surface while a paint pass runs, else null.
  void SetWindowDrawer(YDrawer* drawer) { windowDrawer = drawer; }
  YDrawer* GetWindowDrawer() const { return windowDrawer; }
  // The recorded areas into the window's pending and dirty areas, under the paint lock; the
  // owner's records only on its thread.
  void MergeRecordedAreas(YControl& window);

  // The process-wide lock of another thread's records and of the window's areas. It is taken
  // only briefly and never while painting, so locks that painting takes (a caption's text lock)
  // are always taken before it. It spins rather than sleeps, and it is not recursive: no holder
  // calls what takes it.
  static YExclusiveLock& PaintLock() { return paintLock; }

 private:
  // Inline in the invalidation's short path, which then needs no stack frame.
  [[gnu::always_inline]] void Record(RecordedAreas& areas, YControl& control, const YRect& rect) {
    if (areas.ExtendRow(rect)) return;
    if (areas.IsFull()) {
      RecordAfterMerge(areas, control, rect);
      return;
    }
    areas.Add(rect);
  }
  // Merges the records into the control's window under the paint lock (the owner records outside
  // it), then records the rectangle; out of line, so that recording needs no stack frame.
  void RecordAfterMerge(RecordedAreas& areas, YControl& control, const YRect& rect);
  void MergeOwnAreas(YControl& window);
  static void MergeInvalid(YControl& window, const RecordedAreas& areas);

  static constinit YExclusiveLock paintLock;
  OwnerMarker owner;
  // The owner's marker, or one that no thread's marker equals: read without a test for null.
  const std::atomic<const void*>* ownerThread;
  static constinit const std::atomic<const void*> noOwner;
  YDrawer* windowDrawer = nullptr;
  // Window coordinates, cut to the window's visible rectangle: areas to paint and flush, and areas
  // to paint only (the window system has their picture already).
  RecordedAreas invalidAreas;
  RecordedAreas paintAreas;
  // Another thread's invalid areas, under the paint lock.
  RecordedAreas elsewhereAreas;
};
