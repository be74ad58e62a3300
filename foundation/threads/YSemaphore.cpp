#include "foundation/threads/YSemaphore.h"

bool YLightSemaphore::Wait(bool wait) {
  if (!wait) {
    // Only a unit that is there now; a failed try must not count as a blocked waiter.
    std::int32_t available = count.load(std::memory_order_relaxed);
    while (available > 0) {
      if (count.compare_exchange_weak(available, available - 1, std::memory_order_acquire)) return true;
    }
    return false;
  }
  if (count.fetch_sub(1, std::memory_order_acquire) > 0) return true;
  return YSemaphore::Wait(true);
}

void YLightSemaphore::Release() {
  if (count.fetch_add(1, std::memory_order_release) < 0) YSemaphore::Release();
}
