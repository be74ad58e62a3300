#include "foundation/threads/YLocker.h"

#include "foundation/system/YException.h"

YLocker::YLocker(YLockable* target, bool wait, bool exclusive) {
  if (target == nullptr) return;
  if (!target->Lock(wait, exclusive)) throw YException("Could not acquire lock.");
  lock = target;
  mode = exclusive ? 1 : 0;
}
