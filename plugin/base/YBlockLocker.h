#pragma once

#include "foundation/threads/YLocker.h"
#include "foundation/threads/YLockable.h"

// The locks a block runs under, in their order: the settings lock, then the processing lock, both
// only tried and in shared mode. Neither a settings load nor another thread's change of what the
// block reads can stall the audio thread; a block that finds one busy goes through the bypass
// mixer. Whatever the audio thread does inside the scope (host points, MIDI, the block itself)
// enters these re-entrant locks again instead of waiting.
class YBlockLocker {
 public:
  YBlockLocker(YLockable* settingsLock, YLockable* processingLock)
      : settings(settingsLock, false), processing(settings.IsHeld() ? processingLock : nullptr, false) {}
  YBlockLocker(const YBlockLocker&) = delete;
  YBlockLocker& operator=(const YBlockLocker&) = delete;

  bool IsHeld() const { return settings.IsHeld() && processing.IsHeld(); }

 private:
  YTryLocker settings;
  YTryLocker processing;
};
