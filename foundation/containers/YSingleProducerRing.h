#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <type_traits>

// A bounded queue from one producer thread to one consumer thread. The producer (the audio
// thread) never allocates, never waits and never fails loudly: a full ring drops the record and
// counts it. The capacity is set while neither side runs (the callers exclude both around
// SetCapacity).
template <typename T>
class YSingleProducerRing {
  static_assert(std::is_trivially_copyable_v<T>, "records are copied into and out of the ring");

 public:
  // Room for at least the given number of records (none for 0 or less); the queued ones are
  // dropped.
  void SetCapacity(std::int32_t minimum) {
    std::uint32_t size = 1;
    while (size < static_cast<std::uint32_t>(minimum < 1 ? 1 : minimum)) size <<= 1;
    records = minimum > 0 ? std::make_unique<T[]>(size) : nullptr;
    mask = size - 1;
    head.store(0, std::memory_order_relaxed);
    tail.store(0, std::memory_order_relaxed);
  }
  std::int32_t GetCapacity() const { return records ? static_cast<std::int32_t>(mask + 1) : 0; }

  // Producer side. False, and the record counted as dropped, when the ring is full (or has no room
  // at all).
  bool Push(const T& record) {
    const std::uint32_t at = tail.load(std::memory_order_relaxed);
    if (!records || at - head.load(std::memory_order_acquire) > mask) {
      dropped.fetch_add(1, std::memory_order_relaxed);
      return false;
    }
    records[at & mask] = record;
    tail.store(at + 1, std::memory_order_release);
    return true;
  }

  // Consumer side: the oldest record, false when none is queued.
  bool Pop(T& record) {
    const std::uint32_t at = head.load(std::memory_order_relaxed);
    if (at == tail.load(std::memory_order_acquire)) return false;
    record = records[at & mask];
    head.store(at + 1, std::memory_order_release);
    return true;
  }

  // Consumer side: forgets every queued record.
  void Clear() { head.store(tail.load(std::memory_order_acquire), std::memory_order_release); }

  // Records dropped because the ring was full, since construction.
  std::int64_t GetDroppedCount() const { return dropped.load(std::memory_order_relaxed); }

 private:
  std::unique_ptr<T[]> records;
  std::uint32_t mask = 0;
  // Free-running counters; their difference is the number of queued records.
  std::atomic<std::uint32_t> head{0};
  std::atomic<std::uint32_t> tail{0};
  std::atomic<std::int64_t> dropped{0};
};
