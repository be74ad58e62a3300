#include "plugin/base/HostCallLock.h"

#include "foundation/threads/YLockObserver.h"
#include "plugin/base/YAudioThreadScope.h"

namespace {

// Longer than any block and than a chain's load; a lock still busy then drops the call.
constexpr std::int32_t kPatienceMilliseconds = 250;

}  // namespace

bool LockForHostCall(YLockable& lock, bool exclusive) {
  if (YAudioThreadScope::MayWait()) return lock.LockWithin(kPatienceMilliseconds, exclusive);
  return lock.Lock(false, exclusive);
}

HostCallLocker::HostCallLocker(YLockable& lock, bool exclusive) : lock(lock), exclusive(exclusive) {
  YLockObserver* observer = GetLockObserver();
  if (observer != nullptr) observer->OnAcquiring(&lock, YAudioThreadScope::MayWait());
  held = LockForHostCall(lock, exclusive);
  if (held && observer != nullptr) observer->OnAcquired(&lock);
}

HostCallLocker::~HostCallLocker() {
  if (!held) return;
  if (YLockObserver* observer = GetLockObserver()) observer->OnReleasing(&lock);
  lock.Unlock(exclusive);
}
