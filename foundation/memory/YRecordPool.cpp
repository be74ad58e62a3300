#include "foundation/memory/YRecordPool.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <new>
#include <utility>

#include "foundation/threads/YAdoptedLock.h"

YRecordPool::YRecordPool(std::size_t recordSize, std::size_t chunkSize, std::size_t firstChunkSize)
    : recordSize(recordSize), chunkSize(chunkSize), nextChunkSize(firstChunkSize) {
  assert(recordSize >= sizeof(Link) && recordSize % alignof(Link) == 0 && firstChunkSize >= 9 * recordSize &&
         firstChunkSize <= chunkSize);
}

YRecordPool::~YRecordPool() {
  while (chunks != nullptr) std::free(std::exchange(chunks, chunks->next));
}

void* YRecordPool::Allocate() {
  std::size_t size = 0;
  {
    lock.Lock(true, true);
    const YAdoptedLock held(&lock);
    if (freeList != nullptr) {
      ++out;
      void* record = std::exchange(freeList, freeList->next);
      // The next take reads that record's link: returned records lie scattered, and a save takes
      // thousands one after another, each stalled on the last one's link without this.
      __builtin_prefetch(freeList, 1);
      return record;
    }
    if (cursor != limit) {
      ++out;
      return std::exchange(cursor, cursor + recordSize);
    }
    size = nextChunkSize;
  }
  // The heap call runs without the lock, so that a return on another thread never waits for it.
  auto* chunk = static_cast<std::byte*>(std::malloc(size));
  if (chunk == nullptr) throw std::bad_alloc();
  lock.Lock(true, true);
  const YAdoptedLock held(&lock);
  // A take on another thread may have made a chunk meanwhile: its rest is left unused.
  chunks = new (chunk) Link{chunks};
  nextChunkSize = std::max(nextChunkSize, std::min(2 * size, chunkSize));
  cursor = chunk + 8 * recordSize;
  // The last record whose whole size fits ends at or before the chunk's end.
  limit = cursor + (size - 8 * recordSize) / recordSize * recordSize;
  ++out;
  return std::exchange(cursor, cursor + recordSize);
}

void YRecordPool::Free(void* record) {
  lock.Lock(true, true);
  const YAdoptedLock held(&lock);
  freeList = new (record) Link{freeList};
  --out;
}

bool YRecordPool::IsUnused() {
  lock.Lock(true, true);
  const YAdoptedLock held(&lock);
  return out == 0;
}
