#pragma once

#include <atomic>

#include "foundation/threads/YCriticalSection.h"
#include "foundation/threads/YWorkerPool.h"

// The process-wide framework state, one object built when the library loads. This layer keeps in
// it what its own services need; higher layers add their registries through their start steps.
class YLibraryGlobals {
 public:
  // The second pool's workers run at this level once the framework runs.
  static constexpr std::int32_t kSecondPoolPriorityLevel = 5;

  YLibraryGlobals() = default;
  YLibraryGlobals(const YLibraryGlobals&) = delete;
  YLibraryGlobals& operator=(const YLibraryGlobals&) = delete;
  ~YLibraryGlobals() { Stop(); }

  static YLibraryGlobals& Get();

  // Does nothing while running; gives the second pool its priority level, and as its last step
  // sets the running flag, which makes the global reference lock effective.
  void Start();
  // Stops both pools' workers, then clears the running flag.
  void Stop();
  bool IsRunning() const { return running.load(std::memory_order_acquire); }

  // The global reference lock's critical section; use it through GlobalReferenceLock.
  YCriticalSection& GetReferenceLock() { return referenceLock; }

  // Given workers by its users on first use (SetThreadCount(-1)).
  YWorkerPool& GetDefaultPool() { return defaultPool; }
  YWorkerPool& GetSecondPool() { return secondPool; }

 private:
  YCriticalSection referenceLock;
  std::atomic<bool> running{false};
  YWorkerPool defaultPool;
  YWorkerPool secondPool;
};
