/*
 * Times taking and releasing a YReadWriteLock through YLocker against the standard mutexes, with
 * nothing done while the lock is held. The shared hold runs on one to four threads, the exclusive
 * and nested holds on one.
 */
#include <benchmark/benchmark.h>

#include <mutex>
#include <shared_mutex>

#include "bench/Comparison.h"
#include "foundation/threads/YLocker.h"
#include "foundation/threads/YReadWriteLock.h"

// The processing lock as the audio thread takes it every block: a scoped shared hold.
static void SharedLockUnlock_VsSharedMutex(benchmark::State& state) {
  // Each benchmark thread runs this function, so both locks are static: as locals, every thread
  // would have its own and nothing would be shared.
  static YReadWriteLock lock;
  static std::shared_mutex reference;
  CompareWithReference(
      state, [](int) { YLocker locker(&lock, true, false); },
      [](int) { std::shared_lock<std::shared_mutex> locker(reference); });
}
BENCHMARK(SharedLockUnlock_VsSharedMutex)->ThreadRange(1, 4)->UseRealTime();

template <typename Reference>
static void ExclusiveLockUnlock(benchmark::State& state) {
  YReadWriteLock lock;
  Reference reference;
  CompareWithReference(
      state, [&](int) { YLocker locker(&lock, true, true); },
      [&](int) { std::lock_guard<Reference> locker(reference); });
}
BENCHMARK_TEMPLATE(ExclusiveLockUnlock, std::recursive_mutex);
BENCHMARK_TEMPLATE(ExclusiveLockUnlock, std::shared_mutex);

// A settings change that re-enters the lock it already holds.
static void NestedExclusive_VsRecursiveMutex(benchmark::State& state) {
  YReadWriteLock lock;
  // The reference must be recursive, because locking a std::shared_mutex again on the thread that
  // owns it is undefined.
  std::recursive_mutex reference;
  CompareWithReference(
      state,
      [&](int) {
        YLocker outer(&lock, true, true);
        YLocker inner(&lock, true, true);
      },
      [&](int) {
        std::lock_guard<std::recursive_mutex> outer(reference);
        std::lock_guard<std::recursive_mutex> inner(reference);
      });
}
BENCHMARK(NestedExclusive_VsRecursiveMutex);
