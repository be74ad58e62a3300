#include "platform/PlatformThreads.h"

#include <immintrin.h>
#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <new>

namespace platform {

namespace {

// Spins briefly before sleeping: the holds are short, and a sleep costs two context switches.
void InitAdaptive(pthread_mutex_t* mutex) {
  pthread_mutexattr_t attributes;
  pthread_mutexattr_init(&attributes);
  pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_ADAPTIVE_NP);
  pthread_mutex_init(mutex, &attributes);
  pthread_mutexattr_destroy(&attributes);
}

// The recursion is counted here, over a plain mutex, so that the owner test is one load and a
// stray unlock from another thread is ignored.
struct Recursive {
  Recursive() { InitAdaptive(&mutex); }
  ~Recursive() { pthread_mutex_destroy(&mutex); }
  pthread_mutex_t mutex;
  std::atomic<std::uintptr_t> owner{0};  // only ever equal to a thread's own id for that thread
  std::int32_t depth = 0;
};

static_assert(sizeof(Recursive) <= kMutexStorageBytes && alignof(Recursive) <= 8);
static_assert(sizeof(pthread_mutex_t) <= kMutexStorageBytes && alignof(pthread_mutex_t) <= 8);

Recursive* State(unsigned char* storage) { return std::launder(reinterpret_cast<Recursive*>(storage)); }
pthread_mutex_t* Native(unsigned char* storage) { return std::launder(reinterpret_cast<pthread_mutex_t*>(storage)); }
std::uintptr_t Self() { return static_cast<std::uintptr_t>(pthread_self()); }

}  // namespace

RecursiveMutex::RecursiveMutex() { new (storage) Recursive(); }
RecursiveMutex::~RecursiveMutex() { State(storage)->~Recursive(); }

void RecursiveMutex::Lock() {
  Recursive* state = State(storage);
  const std::uintptr_t self = Self();
  if (state->owner.load(std::memory_order_relaxed) != self) {
    pthread_mutex_lock(&state->mutex);
    state->owner.store(self, std::memory_order_relaxed);
  }
  ++state->depth;
}

bool RecursiveMutex::TryLock() {
  Recursive* state = State(storage);
  const std::uintptr_t self = Self();
  if (state->owner.load(std::memory_order_relaxed) != self) {
    if (pthread_mutex_trylock(&state->mutex) != 0) return false;
    state->owner.store(self, std::memory_order_relaxed);
  }
  ++state->depth;
  return true;
}

void RecursiveMutex::Unlock() {
  Recursive* state = State(storage);
  if (state->owner.load(std::memory_order_relaxed) != Self()) return;
  if (--state->depth == 0) {
    state->owner.store(0, std::memory_order_relaxed);
    pthread_mutex_unlock(&state->mutex);
  }
}

SmallMutex::SmallMutex() { InitAdaptive(Native(storage)); }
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
