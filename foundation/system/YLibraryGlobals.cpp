#include "foundation/system/YLibraryGlobals.h"

#include "foundation/system/CoreStartup.h"

// The core start-up object lives in a file of its own inside a static library: this reference makes
// every program that links the framework state link the start-up with it.
[[gnu::used]] static YStartupSequence& (*const linkCoreStartup)() = CoreStartupSequence;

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
