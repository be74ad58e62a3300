#pragma once

#include "foundation/threads/YLockable.h"

// Takes a lock for a call from the host. A host's audio thread only tries it, and a busy plug-in
// answers the call empty (a host value goes to the block's inbox unset instead). Any other thread
// waits for a while. The wait is bounded because a load calls into the host while it holds the
// locks, and a host that holds a lock of its own around its calls to the plug-in would then never
// let it finish.
bool LockForHostCall(YLockable& lock, bool exclusive);

// The same rule for a scope: holds the lock until the scope ends when it was taken. The lock
// observer sees it like a YLocker (a try on the audio thread).
class HostCallLocker {
 public:
  HostCallLocker(YLockable& lock, bool exclusive);
  HostCallLocker(const HostCallLocker&) = delete;
  HostCallLocker& operator=(const HostCallLocker&) = delete;
  ~HostCallLocker();

  bool IsHeld() const { return held; }

 private:
  YLockable& lock;
  bool exclusive;
  bool held;
};
