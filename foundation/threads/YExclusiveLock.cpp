/*
 * Handles the slow path of Lock, after the inline attempt has failed.
 */
#include "foundation/threads/YExclusiveLock.h"

#include "foundation/threads/YSpinWait.h"

namespace {

const std::atomic<std::int32_t> kHeld{1};

}  // namespace

bool YExclusiveLock::LockContended(bool wait) {
  if (!wait) return false;
  const YSpinWait spin(&held, &kHeld);
  for (;;) {
    // Reset every round, because a failed exchange overwrites it with the value found.
    std::int32_t free = 0;
    if (held.compare_exchange_strong(free, 1, std::memory_order_acquire)) return true;
    spin.Wait(false);
  }
}
