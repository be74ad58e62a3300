#include "platform/PlatformThreads.h"

#include <immintrin.h>
#include <pthread.h>
#include <sched.h>
#include <unistd.h>

namespace platform {

static_assert(sizeof(pthread_mutex_t) <= kMutexStorageBytes && alignof(pthread_mutex_t) <= 8);

static pthread_mutex_t* Native(unsigned char* storage) { return reinterpret_cast<pthread_mutex_t*>(storage); }

RecursiveMutex::RecursiveMutex() {
  pthread_mutexattr_t attributes;
  pthread_mutexattr_init(&attributes);
  // Recursive mutexes also check their owner, so a stray unlock returns EPERM instead of
  // releasing another thread's hold.
  pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
  pthread_mutex_init(Native(storage), &attributes);
  pthread_mutexattr_destroy(&attributes);
}

RecursiveMutex::~RecursiveMutex() { pthread_mutex_destroy(Native(storage)); }
void RecursiveMutex::Lock() { pthread_mutex_lock(Native(storage)); }
bool RecursiveMutex::TryLock() { return pthread_mutex_trylock(Native(storage)) == 0; }
void RecursiveMutex::Unlock() { pthread_mutex_unlock(Native(storage)); }

SmallMutex::SmallMutex() { pthread_mutex_init(Native(storage), nullptr); }
SmallMutex::~SmallMutex() { pthread_mutex_destroy(Native(storage)); }
void SmallMutex::Lock() { pthread_mutex_lock(Native(storage)); }
void SmallMutex::Unlock() { pthread_mutex_unlock(Native(storage)); }

std::int64_t CurrentThreadId() {
  // gettid is a system call; the id never changes for a thread, so ask once.
  static thread_local std::int64_t cached = 0;
  if (cached == 0) cached = static_cast<std::int64_t>(gettid());
  return cached;
}

void CpuPause() { _mm_pause(); }

void YieldThread() { sched_yield(); }

}  // namespace platform
