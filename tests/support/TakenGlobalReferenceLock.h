#pragma once

#include <atomic>
#include <thread>

#include "foundation/threads/GlobalReferenceLock.h"
#include "foundation/threads/YCriticalSection.h"

// The global reference lock working for the object's life (as while the framework runs), taken by
// another thread from construction until Release.
class TakenGlobalReferenceLock {
 public:
  TakenGlobalReferenceLock() {
    GlobalReferenceLock::SetEffective(&lock);
    holder = std::thread([this] {
      GlobalReferenceLocker locker;
      taken = true;
      while (!released.load()) std::this_thread::yield();
    });
    while (!taken.load()) std::this_thread::yield();
  }
  ~TakenGlobalReferenceLock() {
    Release();
    GlobalReferenceLock::SetEffective(nullptr);
  }
  TakenGlobalReferenceLock(const TakenGlobalReferenceLock&) = delete;
  TakenGlobalReferenceLock& operator=(const TakenGlobalReferenceLock&) = delete;

  void Release() {
    released = true;
    if (holder.joinable()) holder.join();
  }

 private:
  YCriticalSection lock;
  std::thread holder;
  std::atomic<bool> taken{false};
  std::atomic<bool> released{false};
};
