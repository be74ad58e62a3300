#include "foundation/threads/GlobalReferenceTryLocker.h"

#include "foundation/system/YLibraryGlobals.h"

GlobalReferenceTryLocker::GlobalReferenceTryLocker() {
  YLibraryGlobals& globals = YLibraryGlobals::Get();
  if (!globals.IsRunning()) return;
  YCriticalSection& lock = globals.GetReferenceLock();
  acquired = lock.Lock(false, true);
  if (acquired) held = &lock;
}

GlobalReferenceTryLocker::~GlobalReferenceTryLocker() {
  if (held != nullptr) held->Unlock(true);
}
