#pragma once

#include "gui/controls/base/YControl.h"

// Tells whether a control was deleted while something it called ran (a modal menu, a handler):
// afterwards nothing may touch it. Lives on the stack only, so watches of one control end in the
// reverse order of their start. GUI thread only.
class YControlDeletionWatch {
 public:
  // Inline: each step of an input event's route that may delete its control starts one.
  explicit YControlDeletionWatch(YControl& watched) : control(watched), outer(watched.deletionWatches) {
    watched.deletionWatches = this;
  }
  ~YControlDeletionWatch() {
    if (!deleted) control.deletionWatches = outer;
  }
  YControlDeletionWatch(const YControlDeletionWatch&) = delete;
  YControlDeletionWatch& operator=(const YControlDeletionWatch&) = delete;

  bool IsDeleted() const { return deleted; }

 private:
  friend class YControl;
  YControl& control;
  YControlDeletionWatch* outer;
  bool deleted = false;
};
