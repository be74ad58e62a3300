#pragma once

// The one interface of every lock in the framework.
class YLockable {
 public:
  virtual ~YLockable() = default;
  // Acquires the lock in shared or exclusive mode; without wait it only tries and returns false
  // when the lock is not free.
  virtual bool Lock(bool wait, bool exclusive) = 0;
  // Releases one acquisition of the given mode.
  virtual void Unlock(bool exclusive) = 0;
};
