#pragma once

class YControl;

// Tells whether a control was deleted while something it called ran (a modal menu, a handler):
// afterwards nothing may touch it. Lives on the stack only, so watches of one control end in the
// reverse order of their start. GUI thread only.
class YControlDeletionWatch {
 public:
  explicit YControlDeletionWatch(YControl& control);
  ~YControlDeletionWatch();
  YControlDeletionWatch(const YControlDeletionWatch&) = delete;
  YControlDeletionWatch& operator=(const YControlDeletionWatch&) = delete;

  bool IsDeleted() const { return deleted; }

 private:
  friend class YControl;
  YControl& control;
  YControlDeletionWatch* outer;
  bool deleted = false;
};
