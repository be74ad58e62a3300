#pragma once

#include <cstdint>

// What a thread marked as an audio thread calls that a real-time thread must not: heap blocks
// (through the sanitizer allocator's hook) and the calls that can block it, counted by this test
// program's own definitions of pthread_mutex_lock, pthread_cond_wait, pthread_cond_timedwait,
// sem_wait, nanosleep, clock_nanosleep, usleep and write, which the plug-in library binds to
// before the C library's. Try-locks are not counted: they never wait. Under the thread sanitizer,
// which defines those functions itself, the probe is not available.
struct RealTimeProbe {
  static constexpr bool kAvailable =
#if defined(__SANITIZE_ADDRESS__)
      true;
#else
      false;
#endif
  // Starts counting on the calling thread, from zero.
  static void MarkAudioThread();
  static void Unmark();
  static std::int64_t Allocations();
  static std::int64_t BlockingCalls();
};
