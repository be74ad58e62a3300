#pragma once

#include <cstddef>

#include "foundation/threads/YExclusiveLock.h"

// Fixed-size records carved from heap chunks and recycled through a free list, so that the many
// small records of a data tree cost no heap call each. A chunk starts with its link to the
// previous chunk; the first eight record slots are skipped and records follow while a whole one
// still fits. Returned records are handed out again, last returned first, before fresh ones.
// Every take and return holds the pool's lock for a few pointer moves (a new chunk is allocated
// outside it): a spinning one, as nothing inside takes it again and a save takes and returns a
// record for each of thousands of nodes, where a mutex cost more than the moves themselves.
//
// A pool may start with a smaller chunk, each further one twice the last up to chunkSize: an
// owner of many pools of which most hold a few records (a table's rows, a few dozen in most) keeps
// little more than those.
//
// Records are raw storage: the user constructs its object in one and destroys it before returning
// it. Chunks go back to the heap only when the pool itself is destroyed (the process-wide pools:
// YSharedRecordPool).
class YRecordPool {
 public:
  YRecordPool(std::size_t recordSize, std::size_t chunkSize) : YRecordPool(recordSize, chunkSize, chunkSize) {}
  YRecordPool(std::size_t recordSize, std::size_t chunkSize, std::size_t firstChunkSize);
  YRecordPool(const YRecordPool&) = delete;
  YRecordPool& operator=(const YRecordPool&) = delete;
  ~YRecordPool();

  // Raises std::bad_alloc when a new chunk is needed and the heap is exhausted; the pool stays as
  // it was.
  void* Allocate();
  void Free(void* record);
  // No record is out.
  bool IsUnused();

 private:
  struct Link {
    Link* next;
  };

  const std::size_t recordSize;
  const std::size_t chunkSize;
  // The size of the next chunk made.
  std::size_t nextChunkSize;
  YExclusiveLock lock;
  Link* chunks = nullptr;
  std::byte* cursor = nullptr;
  std::byte* limit = nullptr;
  Link* freeList = nullptr;
  std::size_t out = 0;
};
