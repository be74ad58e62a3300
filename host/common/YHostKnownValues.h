#pragma once

#include <atomic>
#include <bit>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>

// What the host knows of each row's value: the last value the plug-in told it, or the host set.
// Hosts keep parameter values as floats, and some pass a value they were told back to the
// processing as a change of their own; such an echo, equal to what the host knows within a
// float's precision, changes nothing, so the plug-in keeps its exact value and its sound.
// Each row also counts the host's own sets, so that a value the plug-in read before a set of the
// host is not told over it: the host's newer value stays the known one.
// Sized off the audio thread before any block; then used on any thread, the audio thread too,
// without locks or allocation (a value and its count are one atomic word).
class YHostKnownValues {
 public:
  // Every row unknown.
  void Resize(std::int32_t rows) {
    count = rows > 0 ? rows : 0;
    words = std::make_unique<std::atomic<std::uint64_t>[]>(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) words[i].store(Word(kUnknown, 0), std::memory_order_relaxed);
  }
  // The plug-in told the host the value.
  void Tell(std::int32_t row, double value) {
    if (!Has(row)) return;
    std::uint64_t now = words[row].load(std::memory_order_acquire);
    while (!words[row].compare_exchange_weak(now, Word(value, SetsIn(now)), std::memory_order_acq_rel)) {
    }
  }
  // The host's sets of the row so far; taken before the plug-in reads a value it may tell.
  std::uint32_t SetsOf(std::int32_t row) const {
    return Has(row) ? SetsIn(words[row].load(std::memory_order_acquire)) : 0;
  }
  // Tells the value unless the host set the row since it had made `sets`: false then, and the
  // host's value stays known (the value was read before it, so the plug-in no longer holds it).
  bool TellUnlessSetSince(std::int32_t row, double value, std::uint32_t sets) {
    if (!Has(row)) return true;
    std::uint64_t now = words[row].load(std::memory_order_acquire);
    while (SetsIn(now) == sets) {
      if (words[row].compare_exchange_weak(now, Word(value, sets), std::memory_order_acq_rel)) return true;
    }
    return false;
  }
  // A send's tell: always, or with the sets a refresh read, unless the host set the row since.
  bool Tell(std::int32_t row, double value, std::optional<std::uint32_t> unlessSetSince) {
    if (unlessSetSince) return TellUnlessSetSince(row, value, *unlessSetSince);
    Tell(row, value);
    return true;
  }
  bool Knows(std::int32_t row, double value) const {
    return Has(row) && static_cast<float>(value) == ValueIn(words[row].load(std::memory_order_acquire));
  }
  // The host's set, after the plug-in took it (set the row, or queued it for a block): a tell of
  // a value read before the set is refused from here on, and one that slipped in before this
  // is overwritten.
  void HostSet(std::int32_t row, double value) {
    if (!Has(row)) return;
    std::uint64_t now = words[row].load(std::memory_order_acquire);
    while (!words[row].compare_exchange_weak(now, Word(value, SetsIn(now) + 1), std::memory_order_acq_rel)) {
    }
  }

 private:
  static constexpr float kUnknown = std::numeric_limits<float>::quiet_NaN();
  bool Has(std::int32_t row) const { return row >= 0 && row < count; }
  static std::uint64_t Word(double value, std::uint32_t sets) {
    return (static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(static_cast<float>(value))) << 32) | sets;
  }
  static float ValueIn(std::uint64_t word) { return std::bit_cast<float>(static_cast<std::uint32_t>(word >> 32)); }
  static std::uint32_t SetsIn(std::uint64_t word) { return static_cast<std::uint32_t>(word); }
  std::unique_ptr<std::atomic<std::uint64_t>[]> words;
  std::int32_t count = 0;
};
