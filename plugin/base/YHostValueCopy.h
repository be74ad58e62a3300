#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

// The host rows' values as a host last saw them, for a host's read that finds the host table busy
// (a load, an undo or an A/B switch rebuilding it): it answers the value before, never 0. Made
// off the audio thread under the host table; read and kept up to date by any thread, no wait.
class YHostValueCopy {
 public:
  YHostValueCopy() = default;
  YHostValueCopy(const YHostValueCopy&) = delete;
  YHostValueCopy& operator=(const YHostValueCopy&) = delete;

  // Under the host table, never on the audio thread: room for count rows, the values kept. What
  // was made stays until the copy goes, since a reader may still be reading it.
  void Reserve(std::int32_t count);
  // The value a reader holding the table read; a row without room is not kept.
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
