#pragma once

#include <cstdint>

#include "foundation/threads/YLockable.h"

// Holds a lock for a scope and releases exactly the mode it took, also when an exception passes.
// A null lock is accepted and does nothing. A failed acquisition (a busy lock with wait false)
// raises "Could not acquire lock." and holds nothing; code that only wants to try uses
// YTryLocker, and a lock taken by hand is handed to YAdoptedLock (YAdoptedLock.h).
class YLocker {
 public:
  explicit YLocker(YLockable* lock, bool wait = true, bool exclusive = true);
  // The named forms: waits for shared ownership; takes the lock only when it is free, else raises.
  static YLocker Shared(YLockable* lock) { return YLocker(lock, true, false); }
  static YLocker RaiseWhenBusy(YLockable* lock) { return YLocker(lock, false, true); }
  YLocker(const YLocker&) = delete;
  YLocker& operator=(const YLocker&) = delete;
  ~YLocker();

 private:
  YLockable* lock = nullptr;
  std::int32_t mode = 0;
};

// Tries a lock once, without waiting, and holds it for the scope when it was free; a null lock
// counts as held. The try is seen by the lock observer like YLocker's acquisitions.
class YTryLocker {
 public:
  explicit YTryLocker(YLockable* lock, bool exclusive = true);
  static YTryLocker Shared(YLockable* lock) { return YTryLocker(lock, false); }
  YTryLocker(const YTryLocker&) = delete;
  YTryLocker& operator=(const YTryLocker&) = delete;
  ~YTryLocker();

  bool IsHeld() const { return held; }

 private:
  YLockable* lock = nullptr;
  bool exclusive = true;
  bool held = false;
};
