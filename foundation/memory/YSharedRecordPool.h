#pragma once

#include <atomic>
#include <cstddef>

class YRecordPool;

// A process-wide record pool, made at its first record. When the library is unloaded its chunks go
// back to the heap if every record has come back by then; a record still out (a tree that a later
// destructor frees) keeps the pool, as it keeps a pool that is never destroyed. Constant-
// initialised and trivially destroyed, so that it can be used from any static destructor.
class YSharedRecordPool {
 public:
  constexpr YSharedRecordPool(std::size_t recordSize, std::size_t chunkSize)
      : recordSize(recordSize), chunkSize(chunkSize) {}
  YSharedRecordPool(const YSharedRecordPool&) = delete;
  YSharedRecordPool& operator=(const YSharedRecordPool&) = delete;

  void* Allocate();
  void Free(void* record);
  // The unload step of every shared pool made so far.
  static void ReleaseUnused();

 private:
  // The pool once made: a load that every record's take and return inlines.
  YRecordPool& Get() {
    YRecordPool* current = pool.load(std::memory_order_acquire);
    return current != nullptr ? *current : Make();
  }
  YRecordPool& Make();

  const std::size_t recordSize;
  const std::size_t chunkSize;
  std::atomic<YRecordPool*> pool{nullptr};
  YSharedRecordPool* nextMade = nullptr;
};
