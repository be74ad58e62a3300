#pragma once

#include <atomic>
#include <cstdint>

#include "foundation/containers/YAlignedArray.h"
#include "foundation/threads/YLockable.h"
#include "platform/PlatformThreads.h"

// A shared/exclusive lock, re-entrant per thread in both modes, that prefers writers: the
// processing lock of every plug-in. The exclusive owner may also take shared holds, and a sole
// reader may upgrade to exclusive (its shared hold stays). A reader that shares the lock with
// others cannot upgrade: its exclusive request waits until they have left.
//
// A small mutex guards the reader list and every taking of the lock, held only for a few
// instructions and never while waiting. Waiting is polling with processor pauses and time-slice yields, so holds are
// expected to be short. While a writer waits, new readers are held back, but in every 16
// consecutive attempts the last 8 ignore waiting writers, so readers cannot starve; a thread that
// already reads is admitted at once.
class YReadWriteLock final : public YLockable {
 public:
  bool Lock(bool wait, bool exclusive) override;
  // A shared unlock by a thread without a shared hold changes nothing; an exclusive unlock counts
  // down whoever calls it (callers keep the pairs balanced).
  void Unlock(bool exclusive) override;

  std::int64_t GetOwner() const { return owner.load(std::memory_order_acquire); }
  std::int32_t GetExclusiveCount() const { return exclusiveCount.load(std::memory_order_acquire); }
  std::int32_t GetWritersWaiting() const { return writersWaiting.load(std::memory_order_acquire); }
  std::int32_t GetReaderThreadCount() const { return readerThreads.load(std::memory_order_acquire); }

 private:
  struct Reader {
    std::int64_t threadId;
    std::int32_t count;
  };

  bool LockExclusive(bool wait, std::int64_t thread);
  bool LockShared(bool wait, std::int64_t thread);
  // Under the guard.
  Reader* FindReader(std::int64_t thread);
  void AddReader(std::int64_t thread);
  bool ReadersAllowWriter(bool threadReads) const;
  void TakeExclusive(std::int64_t thread);

  platform::SmallMutex guard;
  YAlignedArray<Reader, 32> readers;
  std::atomic<std::int32_t> exclusiveCount{0};
  std::atomic<std::int32_t> writersWaiting{0};
  std::atomic<std::int64_t> owner{0};
  // The reader list's count, for polls that do not take the guard.
  std::atomic<std::int32_t> readerThreads{0};
};
