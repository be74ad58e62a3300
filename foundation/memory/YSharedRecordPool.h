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

namespace shared_record_pools {

// One pool per record size, made at its first record: 64 KB chunks, as a process holds a few
// thousand records of each size where the trees' pools hold millions.
template <std::size_t RecordSize>
inline constinit YSharedRecordPool sized(RecordSize, 64 * 1024);

}  // namespace shared_record_pools

// The process-wide pool whose records hold a T, shared by every type of that record size: for the
// class-specific new and delete of small objects an instance makes by the thousand and gives back
// together. A record size that is a multiple of 16 keeps the chunks' 16-byte alignment.
template <class T>
YSharedRecordPool& SharedRecordsFor() {
  static_assert(alignof(T) <= 16, "records are aligned to 16 bytes at most");
  constexpr std::size_t align = alignof(T) <= 8 ? 8 : 16;
  return shared_record_pools::sized<(sizeof(T) + align - 1) / align * align>;
}
