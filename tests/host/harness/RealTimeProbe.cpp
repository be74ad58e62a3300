/*
 * Counts heap allocations and blocking calls made by a marked thread. The functions defined here
 * take the place of the C library's, add to the calling thread's count and pass the call on, so
 * behaviour stays the same for every thread. MarkAudioThread has to run on the thread to be
 * measured, and the counts have to be read there too.
 */
#include "RealTimeProbe.h"

#include <dlfcn.h>
#include <pthread.h>
#include <semaphore.h>
#include <time.h>
#include <unistd.h>

#include <cstddef>

#include "support/AllocationCounter.h"

namespace {

// Per thread, so other threads' locks and allocations never enter the figures, and counting needs
// no lock itself.
thread_local bool audio = false;
thread_local std::int64_t allocations = 0;
thread_local std::int64_t blocking = 0;

[[maybe_unused]] void Count() {
  if (audio) ++blocking;
}

#ifdef KELVORY_ALLOCATION_COUNTER
// Runs inside the allocator, so it must not allocate.
void OnAllocate(const volatile void*, std::size_t) {
  if (audio) ++allocations;
}
void OnFree(const volatile void*) {}
#endif

}  // namespace

void RealTimeProbe::MarkAudioThread() {
#ifdef KELVORY_ALLOCATION_COUNTER
  // A static initialiser runs once, so marking again adds no second pair of hooks.
  static const bool installed = (__sanitizer_install_malloc_and_free_hooks(&OnAllocate, &OnFree), true);
  (void)installed;
#endif
  allocations = 0;
  blocking = 0;
  audio = true;
}

// The counts stay readable until the thread is marked again.
void RealTimeProbe::Unmark() { audio = false; }
std::int64_t RealTimeProbe::Allocations() { return allocations; }
std::int64_t RealTimeProbe::BlockingCalls() { return blocking; }

// The C library's own function, looked up at its first call. The slot is constant-initialised,
// with no guard that could take a mutex; threads that race for it store the same value.
template <class Function>
Function Real(Function& slot, const char* name, const char* version = nullptr) {
  if (slot == nullptr) {
    // RTLD_NEXT skips this program's own definition, which would otherwise call itself forever.
    // The condition functions name a version because glibc can also carry an older one with a
    // different condition layout.
    slot = reinterpret_cast<Function>(version != nullptr ? dlvsym(RTLD_NEXT, name, version) : dlsym(RTLD_NEXT, name));
  }
  return slot;
}

// The thread sanitizer has its own definitions of these, which it needs to see every lock.
#if !defined(__SANITIZE_THREAD__)
extern "C" {

int pthread_mutex_lock(pthread_mutex_t* mutex) {
  static int (*real)(pthread_mutex_t*) = nullptr;
  Count();
  return Real(real, "pthread_mutex_lock")(mutex);
}

int pthread_cond_wait(pthread_cond_t* condition, pthread_mutex_t* mutex) {
  static int (*real)(pthread_cond_t*, pthread_mutex_t*) = nullptr;
  Count();
  return Real(real, "pthread_cond_wait", "GLIBC_2.3.2")(condition, mutex);
}

int pthread_cond_timedwait(pthread_cond_t* condition, pthread_mutex_t* mutex, const struct timespec* until) {
  static int (*real)(pthread_cond_t*, pthread_mutex_t*, const struct timespec*) = nullptr;
  Count();
  return Real(real, "pthread_cond_timedwait", "GLIBC_2.3.2")(condition, mutex, until);
}

int sem_wait(sem_t* semaphore) {
  static int (*real)(sem_t*) = nullptr;
  Count();
  return Real(real, "sem_wait")(semaphore);
}

int nanosleep(const struct timespec* duration, struct timespec* remaining) {
  static int (*real)(const struct timespec*, struct timespec*) = nullptr;
  Count();
  return Real(real, "nanosleep")(duration, remaining);
}

int clock_nanosleep(clockid_t clock, int flags, const struct timespec* duration, struct timespec* remaining) {
  static int (*real)(clockid_t, int, const struct timespec*, struct timespec*) = nullptr;
  Count();
  return Real(real, "clock_nanosleep")(clock, flags, duration, remaining);
}

int usleep(useconds_t microseconds) {
  static int (*real)(useconds_t) = nullptr;
  Count();
  return Real(real, "usleep")(microseconds);
}

ssize_t write(int file, const void* data, size_t size) {
  static ssize_t (*real)(int, const void*, size_t) = nullptr;
  // Counting only touches thread-local numbers, so it cannot re-enter these functions.
  Count();
  return Real(real, "write")(file, data, size);
}

}  // extern "C"
#endif
