/*
 * Implements the scoped lock holders and reports what they do to an optional observer. Both set
 * their lock pointer only after a successful acquisition, so the destructors release nothing that
 * was not taken.
 */
#include "foundation/threads/YLocker.h"

#include <atomic>

#include "foundation/system/YException.h"
#include "foundation/threads/YLockObserver.h"

namespace {

std::atomic<YLockObserver*> installedObserver{nullptr};

}  // namespace

YLockObserver* SetLockObserver(YLockObserver* observer) { return installedObserver.exchange(observer); }

YLockObserver* GetLockObserver() { return installedObserver.load(std::memory_order_acquire); }

YLocker::YLocker(YLockable* target, bool wait, bool exclusive) {
  if (target == nullptr) return;
  // Read once, so both reports of this acquisition reach the same observer even if another is
  // installed meanwhile. The destructor looks it up again.
  YLockObserver* observer = GetLockObserver();
  if (observer != nullptr) observer->OnAcquiring(target, wait);
  // Throwing here leaves the object unconstructed, so its destructor does not run.
  if (!target->Lock(wait, exclusive)) throw YException("Could not acquire lock.");
  if (observer != nullptr) observer->OnAcquired(target);
  lock = target;
  mode = exclusive ? 1 : 0;
}

YLocker::~YLocker() {
  if (lock == nullptr) return;
  if (YLockObserver* observer = GetLockObserver()) observer->OnReleasing(lock);
  lock->Unlock(mode != 0);
}

YTryLocker::YTryLocker(YLockable* target, bool exclusive) : exclusive(exclusive) {
  if (target == nullptr) {
    held = true;
    return;
  }
  YLockObserver* observer = GetLockObserver();
  if (observer != nullptr) observer->OnAcquiring(target, false);
  // A busy lock leaves held false, and the observer gets OnAcquiring without a matching
  // OnAcquired.
  if (!target->Lock(false, exclusive)) return;
  if (observer != nullptr) observer->OnAcquired(target);
  lock = target;
  held = true;
}

YTryLocker::~YTryLocker() {
  if (lock == nullptr) return;
  // Reported before the unlock, while this thread still holds the lock.
  if (YLockObserver* observer = GetLockObserver()) observer->OnReleasing(lock);
  lock->Unlock(exclusive);
}
