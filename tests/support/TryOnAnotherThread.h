#pragma once

#include <thread>

#include "foundation/threads/YLockable.h"

// Tries the lock without waiting on a thread of its own and releases what it got.
inline bool TryOnAnotherThread(YLockable& lock, bool exclusive) {
  bool acquired = false;
  std::thread([&] {
    acquired = lock.Lock(false, exclusive);
    if (acquired) lock.Unlock(exclusive);
  }).join();
  return acquired;
}
