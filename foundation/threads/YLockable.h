#pragma once

#include <cstdint>

// The one interface of every lock in the framework.
class YLockable {
 public:
  virtual ~YLockable() = default;
  // Acquires the lock in shared or exclusive mode; without wait it only tries and returns false
  // when the lock is not free.
  virtual bool Lock(bool wait, bool exclusive) = 0;
  // Acquires it waiting at most this long; false when it was not free by then. Locks without a
  // timed wait of their own try again every millisecond.
  virtual bool LockWithin(std::int32_t milliseconds, bool exclusive);
  // Releases one acquisition of the given mode.
  virtual void Unlock(bool exclusive) = 0;
};
