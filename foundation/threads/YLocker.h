#pragma once

#include <cstdint>

#include "foundation/threads/YLockable.h"

// Holds a lock for a scope and releases exactly the mode it took, also when an exception passes.
// A null lock is accepted and does nothing. A failed acquisition (a busy lock with wait false)
// raises "Could not acquire lock." and holds nothing; code that only wants to try calls
// YLockable::Lock itself.
class YLocker {
 public:
  explicit YLocker(YLockable* lock, bool wait = true, bool exclusive = true);
  YLocker(const YLocker&) = delete;
  YLocker& operator=(const YLocker&) = delete;
  ~YLocker();

 private:
  YLockable* lock = nullptr;
  std::int32_t mode = 0;
};
