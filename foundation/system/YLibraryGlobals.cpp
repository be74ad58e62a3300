#include "foundation/system/YLibraryGlobals.h"

YLibraryGlobals& YLibraryGlobals::Get() {
  static YLibraryGlobals globals;
  return globals;
}

void YLibraryGlobals::Start() {
  if (IsRunning()) return;
  running.store(true, std::memory_order_release);
}

void YLibraryGlobals::Stop() { running.store(false, std::memory_order_release); }
