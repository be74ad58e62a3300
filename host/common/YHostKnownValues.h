#pragma once

#include <atomic>
#include <cstdint>
#include <limits>
#include <memory>

// What the host knows of each row's value: the last value the plug-in told it, or the host set.
// Hosts keep parameter values as floats, and some pass a value they were told back to the
// processing as a change of their own; such an echo, equal to what the host knows within a
// float's precision, changes nothing, so the plug-in keeps its exact value and its sound.
// Sized off the audio thread before any block; then used on any thread, the audio thread too,
// without locks or allocation.
class YHostKnownValues {
 public:
  // Every row unknown.
  void Resize(std::int32_t rows) {
    count = rows > 0 ? rows : 0;
    values = std::make_unique<std::atomic<double>[]>(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) values[i].store(kUnknown, std::memory_order_relaxed);
  }
  void Tell(std::int32_t row, double value) {
    if (row >= 0 && row < count) values[row].store(value, std::memory_order_relaxed);
  }
  bool Knows(std::int32_t row, double value) const {
    return row >= 0 && row < count &&
           static_cast<float>(value) == static_cast<float>(values[row].load(std::memory_order_relaxed));
  }
  // False for the host's echo of what it knows; else the host's value becomes the known one.
  bool Accept(std::int32_t row, double value) {
    if (Knows(row, value)) return false;
    Tell(row, value);
    return true;
  }

 private:
  static constexpr double kUnknown = std::numeric_limits<double>::quiet_NaN();
  std::unique_ptr<std::atomic<double>[]> values;
  std::int32_t count = 0;
};
