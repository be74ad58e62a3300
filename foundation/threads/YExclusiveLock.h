#pragma once

#include <atomic>
#include <cstdint>

#include "foundation/threads/YLockable.h"

// A plain, non-recursive lock for short holds; shared and exclusive mean the same here. A waiter
// spins (YSpinWait) until the lock looks free, then tries again. A thread that takes it again
// while it holds it waits forever, so holders call nothing that could.
class YExclusiveLock final : public YLockable {
 public:
  // A free lock is taken inline: the record pools take it for every node of a tree.
  bool Lock(bool wait, bool) override {
    std::int32_t free = 0;
    return held.compare_exchange_strong(free, 1, std::memory_order_acquire) || LockContended(wait);
  }
  void Unlock(bool) override { held.store(0, std::memory_order_release); }
  // For std::lock_guard.
  void lock() { Lock(true, true); }
  void unlock() { Unlock(true); }

 private:
  bool LockContended(bool wait);

  std::atomic<std::int32_t> held{0};
};
