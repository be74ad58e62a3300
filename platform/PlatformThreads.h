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

}  // namespace platform
