#include "platform/PlatformThreads.h"

#include <errno.h>
#include <immintrin.h>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <new>
#include <thread>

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

bool RecursiveMutex::LockWithin(std::int32_t milliseconds) {
  Recursive* state = State(storage);
  const std::uintptr_t self = Self();
  if (state->owner.load(std::memory_order_relaxed) != self) {
    // The wall clock, which the timed lock that the thread checker knows takes; a step of the
    // clock during the wait moves its end.
    timespec deadline;
    clock_gettime(CLOCK_REALTIME, &deadline);
    const std::int64_t nanoseconds = deadline.tv_nsec + static_cast<std::int64_t>(std::max(milliseconds, 0)) * 1000000;
    deadline.tv_sec += static_cast<time_t>(nanoseconds / 1000000000);
    deadline.tv_nsec = static_cast<long>(nanoseconds % 1000000000);
    if (pthread_mutex_timedlock(&state->mutex, &deadline) != 0) return false;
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

void SleepMilliseconds(std::int32_t milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void SleepMicroseconds(std::int32_t microseconds) {
  std::this_thread::sleep_for(std::chrono::microseconds(microseconds));
}

namespace {

struct SemaphoreState {
  std::mutex mutex;
  std::condition_variable available;
  std::int32_t count;
  const std::int32_t maximum;
};

static_assert(sizeof(SemaphoreState) <= 128 && alignof(SemaphoreState) <= 8);

SemaphoreState* Counter(unsigned char* storage) { return std::launder(reinterpret_cast<SemaphoreState*>(storage)); }

}  // namespace

Semaphore::Semaphore(std::int32_t initialCount, std::int32_t maximumCount) {
  new (storage) SemaphoreState{{}, {}, initialCount, maximumCount};
}

Semaphore::~Semaphore() { Counter(storage)->~SemaphoreState(); }

bool Semaphore::Wait(bool wait) {
  SemaphoreState* state = Counter(storage);
  std::unique_lock lock(state->mutex);
  if (wait) {
    state->available.wait(lock, [state] { return state->count > 0; });
  } else if (state->count <= 0) {
    return false;
  }
  --state->count;
  return true;
}

bool Semaphore::Release() {
  SemaphoreState* state = Counter(storage);
  {
    std::lock_guard lock(state->mutex);
    if (state->count >= state->maximum) return false;
    ++state->count;
  }
  state->available.notify_one();
  return true;
}

// POSIX threads cannot start suspended, so each one first waits at a gate that ResumeThread opens
// (or CloseThread cancels). Before that it publishes its kernel id, which priorities need.
struct SystemThread {
  enum class Gate { kClosed, kOpen, kCancelled };

  SystemThread(ThreadProcedure procedure, void* argument) : procedure(procedure), argument(argument) {}

  ThreadProcedure procedure;
  void* argument;
  pthread_t thread{};
  std::mutex mutex;
  std::condition_variable changed;
  Gate gate = Gate::kClosed;
  pid_t kernelId = 0;
  // Set under the mutex when the body is done: from then on the kernel id may belong to another thread.
  bool ended = false;
  bool joined = false;
};

namespace {

void* ThreadBody(void* argument) {
  auto* thread = static_cast<SystemThread*>(argument);
  {
    std::unique_lock lock(thread->mutex);
    thread->kernelId = gettid();
    thread->changed.notify_all();
    thread->changed.wait(lock, [thread] { return thread->gate != SystemThread::Gate::kClosed; });
    if (thread->gate == SystemThread::Gate::kCancelled) {
      thread->ended = true;
      return nullptr;
    }
  }
  thread->procedure(thread->argument);
  std::lock_guard lock(thread->mutex);
  thread->ended = true;
  return nullptr;
}

// Ordinary, lowered and raised priorities as nice values, which Linux applies per thread.
constexpr int kNiceOfLevel[] = {19, 10, 5, 0, -5, -10, -20};

bool Refused(int error) { return error == EPERM || error == EACCES; }

}  // namespace

SystemThread* CreateSuspendedThread(ThreadProcedure procedure, void* argument, std::size_t minimumStackBytes) {
  auto* thread = new (std::nothrow) SystemThread(procedure, argument);
  if (thread == nullptr) {
    errno = ENOMEM;
    return nullptr;
  }
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  std::size_t stackBytes = 0;
  pthread_attr_getstacksize(&attributes, &stackBytes);
  if (stackBytes < minimumStackBytes) pthread_attr_setstacksize(&attributes, minimumStackBytes);
  const int result = pthread_create(&thread->thread, &attributes, ThreadBody, thread);
  pthread_attr_destroy(&attributes);
  if (result != 0) {
    delete thread;
    errno = result;
    return nullptr;
  }
  std::unique_lock lock(thread->mutex);
  thread->changed.wait(lock, [thread] { return thread->kernelId != 0; });
  return thread;
}

void ResumeThread(SystemThread* thread) {
  std::lock_guard lock(thread->mutex);
  if (thread->gate == SystemThread::Gate::kClosed) thread->gate = SystemThread::Gate::kOpen;
  thread->changed.notify_all();
}

void WaitForThread(SystemThread* thread) {
  if (thread->joined) return;
  pthread_join(thread->thread, nullptr);
  thread->joined = true;
}

void CloseThread(SystemThread* thread) {
  {
    std::lock_guard lock(thread->mutex);
    if (thread->gate == SystemThread::Gate::kClosed) thread->gate = SystemThread::Gate::kCancelled;
    thread->changed.notify_all();
  }
  WaitForThread(thread);
  delete thread;
}

bool SetThreadPriority(SystemThread* thread, std::int32_t level) {
  // Held so that the thread cannot end, and its id pass to another thread, in between.
  std::lock_guard lock(thread->mutex);
  if (thread->ended) return true;
  const int nice = kNiceOfLevel[std::clamp(level, 0, 6)];
  if (setpriority(PRIO_PROCESS, static_cast<id_t>(thread->kernelId), nice) == 0) return true;
  if (!Refused(errno)) return false;
  if (setpriority(PRIO_PROCESS, static_cast<id_t>(thread->kernelId), 0) == 0) return true;
  return Refused(errno);
}

}  // namespace platform
