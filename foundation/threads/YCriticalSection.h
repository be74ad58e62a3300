#pragma once

#include "foundation/threads/YLockable.h"
#include "platform/PlatformThreads.h"

// A recursive mutual-exclusion lock; shared and exclusive mean the same here.
class YCriticalSection final : public YLockable {
 public:
  bool Lock(bool wait, bool) override {
    if (!wait) return mutex.TryLock();
    mutex.Lock();
    return true;
  }
  bool LockWithin(std::int32_t milliseconds, bool) override { return mutex.LockWithin(milliseconds); }
  void Unlock(bool) override { mutex.Unlock(); }

 private:
  platform::RecursiveMutex mutex;
};
