#include "foundation/threads/YReadWriteLock.h"

namespace {

class GuardScope {
 public:
  explicit GuardScope(platform::SmallMutex& mutex) : mutex(mutex) { mutex.Lock(); }
  ~GuardScope() { mutex.Unlock(); }
  GuardScope(const GuardScope&) = delete;
  GuardScope& operator=(const GuardScope&) = delete;

 private:
  platform::SmallMutex& mutex;
};

void Pause(int times) {
  for (int i = 0; i < times; ++i) platform::CpuPause();
}

// One round of back-off: 64 bare polls, 256 after one pause each, 256 after four pauses each,
// then a yield of the time slice. Returns early when a poll says the lock may be free.
template <typename Poll>
void BackOff(Poll poll) {
  for (int i = 0; i < 64; ++i) {
    if (poll()) return;
  }
  for (int i = 0; i < 256; ++i) {
    Pause(1);
    if (poll()) return;
  }
  for (int i = 0; i < 256; ++i) {
    Pause(4);
    if (poll()) return;
  }
  platform::YieldThread();
}

}  // namespace

bool YReadWriteLock::Lock(bool wait, bool exclusive) {
  const std::int64_t thread = platform::CurrentThreadId();
  return exclusive ? LockExclusive(wait, thread) : LockShared(wait, thread);
}

YReadWriteLock::Reader* YReadWriteLock::FindReader(std::int64_t thread) {
  for (Reader& reader : readers) {
    if (reader.threadId == thread) return &reader;
  }
  return nullptr;
}

void YReadWriteLock::AddReader(std::int64_t thread) {
  if (Reader* reader = FindReader(thread)) {
    ++reader->count;
    return;
  }
  readers.Append(Reader{thread, 1});
  readerThreads.store(readers.GetCount(), std::memory_order_release);
}

bool YReadWriteLock::ReadersAllowWriter(bool threadReads) const {
  const std::int32_t count = readerThreads.load(std::memory_order_acquire);
  return count == 0 || (count == 1 && threadReads);
}

void YReadWriteLock::TakeExclusive(std::int64_t thread) {
  exclusiveCount.store(1, std::memory_order_relaxed);
  owner.store(thread, std::memory_order_release);
}

bool YReadWriteLock::LockExclusive(bool wait, std::int64_t thread) {
  if (owner.load(std::memory_order_acquire) == thread) {
    exclusiveCount.fetch_add(1, std::memory_order_relaxed);
    return true;
  }
  // Only this thread changes its own reader entry, so whether it reads holds for the whole call.
  bool threadReads = false;
  {
    GuardScope scope(guard);
    threadReads = FindReader(thread) != nullptr;
    if (owner.load(std::memory_order_acquire) == 0 && ReadersAllowWriter(threadReads)) {
      TakeExclusive(thread);
      return true;
    }
    if (!wait) return false;
    // From here on new readers hold back for this writer.
    writersWaiting.fetch_add(1, std::memory_order_acq_rel);
  }
  for (;;) {
    BackOff([&] {
      return owner.load(std::memory_order_acquire) == 0 && ReadersAllowWriter(threadReads);
    });
    GuardScope scope(guard);
    if (owner.load(std::memory_order_acquire) == 0 && ReadersAllowWriter(threadReads)) {
      writersWaiting.fetch_sub(1, std::memory_order_acq_rel);
      TakeExclusive(thread);
      return true;
    }
  }
}

bool YReadWriteLock::LockShared(bool wait, std::int64_t thread) {
  if (owner.load(std::memory_order_acquire) == thread) {
    // The writer reads.
    GuardScope scope(guard);
    AddReader(thread);
    return true;
  }
  bool threadReads = false;
  // Attempts and polls are numbered together; the last 8 of every 16 ignore waiting writers.
  std::uint32_t attempt = 0;
  for (;;) {
    {
      GuardScope scope(guard);
      const Reader* reader = FindReader(thread);
      threadReads = reader != nullptr && reader->count > 0;
      const bool admitted = owner.load(std::memory_order_acquire) == 0 &&
                            (writersWaiting.load(std::memory_order_acquire) == 0 || threadReads || attempt % 16 >= 8);
      if (admitted) {
        AddReader(thread);
        return true;
      }
      if (!wait) return false;
    }
    ++attempt;
    BackOff([&] {
      const std::uint32_t number = attempt++;
      if (owner.load(std::memory_order_acquire) != 0) return false;
      return writersWaiting.load(std::memory_order_acquire) == 0 || number % 16 >= 8 || threadReads;
    });
  }
}

void YReadWriteLock::Unlock(bool exclusive) {
  if (exclusive) {
    // Only the owner changes the count while it holds the lock, and owner 0 is published last, so
    // this needs no guard.
    if (exclusiveCount.fetch_sub(1, std::memory_order_acq_rel) <= 1) owner.store(0, std::memory_order_release);
    return;
  }
  const std::int64_t thread = platform::CurrentThreadId();
  GuardScope scope(guard);
  Reader* entries = readers.GetItems();
  for (std::int32_t i = 0; i < readers.GetCount(); ++i) {
    if (entries[i].threadId != thread) continue;
    if (entries[i].count <= 1) {
      readers.RemoveAt(i, true);
      readerThreads.store(readers.GetCount(), std::memory_order_release);
    } else {
      --entries[i].count;
    }
    return;
  }
}
