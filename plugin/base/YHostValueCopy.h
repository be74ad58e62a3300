#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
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
    made.push_back(std::move(values));
    current.store(made.back().get(), std::memory_order_release);
  }
  // The value a reader holding the table read, or a host set while a load holds the table (any
  // thread, the audio thread too: one atomic store); a row without room is not kept.
  void Keep(std::int32_t row, double value);
  // False for a row without room.
  bool Read(std::int32_t row, double& value) const;

 private:
  struct Values {
    explicit Values(std::int32_t count) : count(count), values(new std::atomic<double>[static_cast<std::size_t>(count)]) {}
    std::int32_t count;
    std::unique_ptr<std::atomic<double>[]> values;
  };
  std::atomic<Values*> current{nullptr};
  std::vector<std::unique_ptr<Values>> made;
};
