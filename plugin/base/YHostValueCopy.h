#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// The host rows' values as a host last saw them, for a host's read that finds the host table busy
// (a load, an undo or an A/B switch rebuilding it): it answers the value before, never 0. Made
// with the host table, filled before it is published, so a row it has room for always holds a
// value a host could have read; read and kept up to date by any thread, no wait.
class YHostValueCopy {
 public:
  YHostValueCopy() = default;
  YHostValueCopy(const YHostValueCopy&) = delete;
  YHostValueCopy& operator=(const YHostValueCopy&) = delete;

  // Under the host table, never on the audio thread: every row's value (valueOf(row)). Room for
  // more rows is made and filled before readers see it; what was made stays until the copy goes,
  // since a reader may still be reading it.
  template <class ValueOf>
  void KeepAll(std::int32_t count, ValueOf valueOf) {
    Values* now = current.load(std::memory_order_relaxed);
    if (count <= 0) return;
    if (now != nullptr && now->count >= count) {
      for (std::int32_t row = 0; row < count; ++row) now->values[row].store(valueOf(row), std::memory_order_relaxed);
      return;
    }
    auto values = std::make_unique<Values>(count);
    for (std::int32_t row = 0; row < count; ++row) values->values[row].store(valueOf(row), std::memory_order_relaxed);
    // What waits in the inbox keeps waiting in the larger copy.
    for (std::int32_t row = 0; now != nullptr && row < now->count; ++row) {
      values->sent[row].store(now->sent[row].load(std::memory_order_relaxed), std::memory_order_relaxed);
      values->waiting[row].store(now->waiting[row].load(std::memory_order_acquire), std::memory_order_release);
      values->heldOrder[row].store(now->heldOrder[row].load(std::memory_order_relaxed), std::memory_order_relaxed);
      values->held[row].store(now->held[row].exchange(0, std::memory_order_acq_rel), std::memory_order_release);
    }
    made.push_back(std::move(values));
    current.store(made.back().get(), std::memory_order_release);
  }
  // The value a reader holding the table read, or a host set while a load holds the table (any
  // thread, the audio thread too: one atomic store); a row without room is not kept.
  void Keep(std::int32_t row, double value);
  // False for a row without room.
  bool Read(std::int32_t row, double& value) const;

  // A host's value that goes to the block's inbox instead of the row: until the block takes it
  // (Taken), a host's read answers it, and a later value of the row goes the same way, so that
  // the inbox's order decides and no older value lands over a newer one set at once. Any thread,
  // no wait; nothing is counted for a row without room.
  void Queue(std::int32_t row, double value);
  // By the inbox's one taker, once the row holds a queued value.
  void Taken(std::int32_t row);
  // Whether a queued value of the row waits, and the latest queued.
  bool IsWaiting(std::int32_t row) const;
  bool ReadWaiting(std::int32_t row, double& value) const;

  // A queued value that found the inbox's ring full on a thread that must not wait for room (one
  // that ran blocks, perhaps of another instance, as a host's audio thread does): held here, the
  // row's latest queued value standing for it and for every later one held, until the inbox's
  // taker takes it in the order it was sent (order). No wait; false for a row without room.
  bool Hold(std::int32_t row, std::uint32_t order);
  // The taker's first question: whether any row holds a value.
  bool IsHolding() const { return holding.load(std::memory_order_acquire) != 0; }
  // The taker's: the row's held value when one was sent before order (any held value without an
  // order). Its held values are counted taken but one, which the taker's take of the value counts.
  std::optional<double> TakeHeld(std::int32_t row, std::optional<std::uint32_t> before);
  // The taker's: take(row, value) for every row's held value.
  template <class Take>
  void TakeEveryHeld(Take&& take) {
    const Values* values = current.load(std::memory_order_acquire);
    for (std::int32_t row = 0; values != nullptr && row < values->count && IsHolding(); ++row) {
      if (const std::optional<double> value = TakeHeld(row, std::nullopt)) take(row, *value);
    }
  }

 private:
  struct Values {
    explicit Values(std::int32_t count)
        : count(count),
          values(new std::atomic<double>[static_cast<std::size_t>(count)]),
          sent(new std::atomic<double>[static_cast<std::size_t>(count)]),
          waiting(new std::atomic<std::int32_t>[static_cast<std::size_t>(count)]),
          held(new std::atomic<std::int32_t>[static_cast<std::size_t>(count)]),
          heldOrder(new std::atomic<std::uint32_t>[static_cast<std::size_t>(count)]) {
      for (std::int32_t row = 0; row < count; ++row) {
        waiting[row].store(0, std::memory_order_relaxed);
        held[row].store(0, std::memory_order_relaxed);
        heldOrder[row].store(0, std::memory_order_relaxed);
      }
    }
    std::int32_t count;
    std::unique_ptr<std::atomic<double>[]> values;
    std::unique_ptr<std::atomic<double>[]> sent;
    std::unique_ptr<std::atomic<std::int32_t>[]> waiting;
    // The values held beside the ring, and the order of the latest.
    std::unique_ptr<std::atomic<std::int32_t>[]> held;
    std::unique_ptr<std::atomic<std::uint32_t>[]> heldOrder;
  };
  std::atomic<Values*> current{nullptr};
  // The values held in every row.
  std::atomic<std::int32_t> holding{0};
  std::vector<std::unique_ptr<Values>> made;
};
