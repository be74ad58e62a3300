#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "foundation/threads/YCriticalSection.h"
#include "foundation/threads/YLocker.h"

// A queue of events between threads with room for a fixed number of them, allocated once: a full
// ring drops its oldest event, so a host that never drains it cannot grow it. Appending waits for
// the lock (it is held only to copy records); the audio thread only tries it and leaves the events
// for its next block when the lock is busy.
template <class Event>
class YEventRing {
 public:
  static constexpr std::int32_t kCapacity = 4096;

  YEventRing() : events(new Event[kCapacity]) {}

  void Append(const Event& event) {
    YLocker locker(&lock, true, true);
    if (count == kCapacity) {
      first = (first + 1) % kCapacity;
      --count;
    }
    events[(first + count) % kCapacity] = event;
    ++count;
    holding.store(true, std::memory_order_release);
  }

  // Moves every queued event, oldest first, into target (room for kCapacity) and returns how many;
  // 0 when the lock is busy.
  std::int32_t TryTakeAll(Event* target) {
    return TryTakeEach([&target](const Event& event) { *target++ = event; });
  }

  // Hands every queued event, oldest first, to take and empties the ring; the count taken, 0 when
  // the lock is busy or nothing is queued (then without the lock: most blocks bring no event).
  // take runs under the lock, so it appends nothing to this ring.
  template <class Take>
  std::int32_t TryTakeEach(Take&& take) {
    if (!holding.load(std::memory_order_acquire)) return 0;
    const YTryLocker held(&lock, true);
    if (!held.IsHeld()) return 0;
    const std::int32_t taken = count;
    for (std::int32_t i = 0; i < taken; ++i) take(events[(first + i) % kCapacity]);
    first = 0;
    count = 0;
    holding.store(false, std::memory_order_relaxed);
    return taken;
  }

  std::int32_t GetCount() {
    YLocker locker(&lock, true, true);
    return count;
  }

 private:
  YCriticalSection lock;
  std::unique_ptr<Event[]> events;
  std::int32_t first = 0;
  std::int32_t count = 0;
  // Whether events may be queued: set by Append after its event, cleared with them, under the
  // lock. A take that reads it before an Append's store is one that ran before that Append.
  std::atomic<bool> holding{false};
};
