#pragma once

#include <atomic>

#include "foundation/threads/YCriticalSection.h"

// The process-wide framework state, one object built when the library loads. This layer keeps in
// it what its own services need; higher layers add their registries through their start steps.
class YLibraryGlobals {
 public:
  YLibraryGlobals() = default;
  YLibraryGlobals(const YLibraryGlobals&) = delete;
  YLibraryGlobals& operator=(const YLibraryGlobals&) = delete;
  ~YLibraryGlobals() { Stop(); }

  static YLibraryGlobals& Get();

  // Does nothing while running; its last step sets the running flag, which makes the global
  // reference lock effective.
  void Start();
  // Its first step clears the running flag.
  void Stop();
  bool IsRunning() const { return running.load(std::memory_order_acquire); }

  // The global reference lock's critical section; use it through GlobalReferenceLock.
  YCriticalSection& GetReferenceLock() { return referenceLock; }

 private:
  YCriticalSection referenceLock;
  std::atomic<bool> running{false};
};
