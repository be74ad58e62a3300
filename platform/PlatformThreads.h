#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// Room for the system's mutex record inside our lock objects, so callers need no system header.
inline constexpr std::size_t kMutexStorageBytes = 64;

// A recursive mutual-exclusion lock: its owning thread may lock it again and unlocks it as often.
// An unlock from a thread that does not hold it changes nothing.
class RecursiveMutex {
 public:
  RecursiveMutex();
  ~RecursiveMutex();
  RecursiveMutex(const RecursiveMutex&) = delete;
  RecursiveMutex& operator=(const RecursiveMutex&) = delete;

  void Lock();
  bool TryLock();
  // Waits at most this long; false when the lock was not had by then.
  bool LockWithin(std::int32_t milliseconds);
  void Unlock();

 private:
  alignas(8) unsigned char storage[kMutexStorageBytes];
};

// A plain lock for holds of a few instructions; not recursive.
class SmallMutex {
 public:
  SmallMutex();
  ~SmallMutex();
  SmallMutex(const SmallMutex&) = delete;
  SmallMutex& operator=(const SmallMutex&) = delete;

  void Lock();
  void Unlock();

 private:
  alignas(8) unsigned char storage[kMutexStorageBytes];
};

// The calling thread's id: never 0 and fixed for the thread's life.
std::int64_t CurrentThreadId();

// One processor pause: eases the core and the memory bus while a thread polls.
void CpuPause();

// Hands the rest of the time slice to another ready thread.
void YieldThread();

// Blocks the calling thread for about this many milliseconds.
void SleepMilliseconds(std::int32_t milliseconds);
// The same in microseconds, for polls whose answer may come much sooner than a millisecond.
void SleepMicroseconds(std::int32_t microseconds);

// A counting semaphore of the system: units are taken by Wait and returned by Release, and the count
// never exceeds its maximum.
class Semaphore {
 public:
  Semaphore(std::int32_t initialCount, std::int32_t maximumCount);
  ~Semaphore();
  Semaphore(const Semaphore&) = delete;
  Semaphore& operator=(const Semaphore&) = delete;

  // Takes one unit: with wait, blocks until one is there; without, only when one is there now.
  // True when a unit was taken.
  bool Wait(bool wait);
  // Returns one unit and wakes one waiter; false, changing nothing, when the count is at its maximum.
  bool Release();

 private:
  alignas(8) unsigned char storage[128];
};

// A system thread that is created suspended: it runs its procedure only once resumed.
struct SystemThread;
using ThreadProcedure = void (*)(void* argument);

// Creates a suspended thread with a stack of at least minimumStackBytes. Null when the system
// refuses; the last error then says why.
SystemThread* CreateSuspendedThread(ThreadProcedure procedure, void* argument, std::size_t minimumStackBytes);
// Lets a suspended thread run its procedure; a resumed thread is not affected.
void ResumeThread(SystemThread* thread);
// Blocks until the thread's procedure has returned. The thread must have been resumed.
void WaitForThread(SystemThread* thread);
// Frees the thread. A thread never resumed ends without running its procedure; one still running
// is waited for first.
void CloseThread(SystemThread* thread);

// Scheduling priority levels 0 (idle) to 6 (time critical); 3 is normal. Raising a thread above what
// the process may (ordinary users can only lower priorities) leaves it at normal priority instead,
// or where it is when even that is refused. False when the system fails otherwise. A thread that
// has ended is not affected.
bool SetThreadPriority(SystemThread* thread, std::int32_t level);

}  // namespace platform
