/*
 * Builds a timed wait from repeated tries.
 */
#include "foundation/threads/YLockable.h"

#include "platform/PlatformThreads.h"

bool YLockable::LockWithin(std::int32_t milliseconds, bool exclusive) {
  for (std::int32_t waited = 0;; ++waited) {
    if (Lock(false, exclusive)) return true;
    // Checked after the try, so 0 milliseconds still tries once, and 3 allows four tries.
    if (waited >= milliseconds) return false;
    platform::SleepMilliseconds(1);
  }
}
