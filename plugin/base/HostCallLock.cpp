#include "plugin/base/HostCallLock.h"

#include "plugin/base/YAudioThreadScope.h"

namespace {

// Longer than any block and than a chain's load; a lock still busy then drops the call.
constexpr std::int32_t kPatienceMilliseconds = 250;

}  // namespace

bool LockForHostCall(YLockable& lock, bool exclusive) {
  if (YAudioThreadScope::MayWait()) return lock.LockWithin(kPatienceMilliseconds, exclusive);
  return lock.Lock(false, exclusive);
}
