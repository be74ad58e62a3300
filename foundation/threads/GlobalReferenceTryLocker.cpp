/*
 * Makes one non-waiting attempt at the global reference lock and undoes it at scope end.
 */
#include "foundation/threads/GlobalReferenceTryLocker.h"

#include "foundation/threads/GlobalReferenceLock.h"
#include "foundation/threads/YCriticalSection.h"

GlobalReferenceTryLocker::GlobalReferenceTryLocker() {
  YCriticalSection* lock = GlobalReferenceLock::GetEffective();
  // Here acquired stays true while held stays null, so nothing is unlocked later.
  if (lock == nullptr) return;
  acquired = lock->Lock(false, true);
  if (acquired) held = lock;
}

GlobalReferenceTryLocker::~GlobalReferenceTryLocker() {
  if (held != nullptr) held->Unlock(true);
}
