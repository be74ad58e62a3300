#include "foundation/threads/GlobalReferenceLock.h"

#include "foundation/system/YLibraryGlobals.h"

void GlobalReferenceLock::Enter() {
  YLibraryGlobals& globals = YLibraryGlobals::Get();
  if (globals.IsRunning()) globals.GetReferenceLock().Lock(true, true);
}

void GlobalReferenceLock::Leave() {
  YLibraryGlobals& globals = YLibraryGlobals::Get();
  if (globals.IsRunning()) globals.GetReferenceLock().Unlock(true);
}

GlobalReferenceLocker::GlobalReferenceLocker() : held(nullptr) {
  YLibraryGlobals& globals = YLibraryGlobals::Get();
  if (!globals.IsRunning()) return;
  held = &globals.GetReferenceLock();
  held->Lock(true, true);
}

GlobalReferenceLocker::~GlobalReferenceLocker() {
  if (held != nullptr) held->Unlock(true);
}
