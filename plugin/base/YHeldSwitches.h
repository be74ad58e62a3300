#pragma once

#include <atomic>
#include <cstdint>

#include "plugin/base/YBlockInbox.h"

// A host's bypass and program switches that found the inbox's ring full on the blocks' thread,
// which must not wait for room: the latest of each kind stands for the ones before it, as in a
// full lane, until the inbox's taker takes them after the ring, or before a later switch of their
// kind that the lane or the ring brings. Any thread, no wait, nothing allocated; two switches of a
// kind held at once lose only the earlier.
class YHeldSwitches {
 public:
  void Hold(const YRowChange& change) {
    if (change.kind == YRowChange::Bypass) {
      bypass.store(Pack(change.order, change.value > 0.5 ? 1 : 0), std::memory_order_release);
    } else if (change.kind == YRowChange::Program) {
      position.store(change.value, std::memory_order_relaxed);
      program.store(Pack(change.order, change.time), std::memory_order_release);
    }
  }
  bool IsHolding() const {
    return bypass.load(std::memory_order_acquire) != kNone || program.load(std::memory_order_acquire) != kNone;
  }
  // The taker's: take(change) for each held switch, the bypass first.
  template <class Take>
  void TakeEach(Take&& take) {
    if (const std::uint64_t held = bypass.exchange(kNone, std::memory_order_acq_rel); held != kNone) {
      take(BypassOf(held));
    }
    if (const std::uint64_t held = program.exchange(kNone, std::memory_order_acq_rel); held != kNone) {
      take(ProgramOf(held));
    }
  }
  // The taker's, as it takes a switch from the lane or the ring: the held one of its kind, when
  // sent before it, taken first, so the later one is what stays.
  template <class Take>
  void TakeEarlier(const YRowChange& later, Take&& take) {
    const bool isBypass = later.kind == YRowChange::Bypass;
    std::atomic<std::uint64_t>& slot = isBypass ? bypass : program;
    std::uint64_t held = slot.load(std::memory_order_acquire);
    if (held == kNone || !SentBefore(OrderOf(held), later)) return;
    // A switch held meanwhile is a newer one, which stays held.
    if (!slot.compare_exchange_strong(held, kNone, std::memory_order_acq_rel)) return;
    take(isBypass ? BypassOf(held) : ProgramOf(held));
  }

 private:
  // The change's order in the high half, its bypass state or program in the low.
  static constexpr std::uint64_t kNone = ~std::uint64_t{0};
  static std::uint64_t Pack(std::uint32_t order, std::int32_t state) {
    return (std::uint64_t{order} << 32) | static_cast<std::uint32_t>(state);
  }
  static YRowChange OrderOf(std::uint64_t held) {
    YRowChange change;
    change.order = static_cast<std::uint32_t>(held >> 32);
    return change;
  }
  static YRowChange BypassOf(std::uint64_t held) {
    YRowChange change = YRowChange::BypassSwitch((held & 0xffffffffu) != 0);
    change.order = static_cast<std::uint32_t>(held >> 32);
    return change;
  }
  YRowChange ProgramOf(std::uint64_t held) const {
    YRowChange change =
        YRowChange::ProgramSwitch(position.load(std::memory_order_relaxed), static_cast<std::uint8_t>(held & 0xffu));
    change.order = static_cast<std::uint32_t>(held >> 32);
    return change;
  }
  std::atomic<std::uint64_t> bypass{kNone};
  std::atomic<std::uint64_t> program{kNone};
  std::atomic<double> position{0.0};
};
