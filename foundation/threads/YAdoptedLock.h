#pragma once

#include "foundation/threads/YLockable.h"

// Releases, when the scope ends, a lock the caller has taken itself (typically by a try that
// succeeded, where YLocker would raise on failure); exceptions included. A null lock does nothing.
class YAdoptedLock {
 public:
  explicit YAdoptedLock(YLockable* lock, bool exclusive = true) : lock(lock), exclusive(exclusive) {}
  YAdoptedLock(const YAdoptedLock&) = delete;
  YAdoptedLock& operator=(const YAdoptedLock&) = delete;
  ~YAdoptedLock() {
    if (lock != nullptr) lock->Unlock(exclusive);
  }

 private:
  YLockable* lock;
  bool exclusive;
};
