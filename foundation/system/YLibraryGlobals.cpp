#include "foundation/system/YLibraryGlobals.h"

YLibraryGlobals& YLibraryGlobals::Get() {
  static YLibraryGlobals globals;
  return globals;
}

void YLibraryGlobals::Start() {
  if (IsRunning()) return;
  secondPool.SetPriorityLevel(kSecondPoolPriorityLevel);
  running.store(true, std::memory_order_release);
}

void YLibraryGlobals::Stop() {
  // The workers go first: a task still running may post events, which needs the global reference
  // lock to be effective until it has ended.
  defaultPool.StopAll();
  secondPool.StopAll();
  running.store(false, std::memory_order_release);
}
