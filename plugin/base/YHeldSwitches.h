#pragma once

#include <atomic>
#include <cstdint>

#include "plugin/base/YBlockInbox.h"

// A host's bypass and program switches that found the inbox's ring full on the blocks' thread,
// which must not wait for room: the latest of each kind stands for the ones before it, as in a
// full lane, until the inbox's taker takes them after the ring. Any thread, no wait, nothing
// allocated; two switches of a kind held at once lose only the earlier.
class YHeldSwitches {
 public:
  void Hold(const YRowChange& change) {
    if (change.kind == YRowChange::Bypass) {
      bypass.store(change.value > 0.5 ? 1 : 0, std::memory_order_release);
    } else if (change.kind == YRowChange::Program) {
      position.store(change.value, std::memory_order_relaxed);
      program.store(change.time, std::memory_order_release);
    }
  }
  bool IsHolding() const {
    return bypass.load(std::memory_order_acquire) != kNone || program.load(std::memory_order_acquire) != kNone;
  }
  // The taker's: take(change) for each held switch, the bypass first.
  template <class Take>
  void TakeEach(Take&& take) {
    if (const std::int32_t on = bypass.exchange(kNone, std::memory_order_acq_rel); on != kNone) {
      take(YRowChange::BypassSwitch(on != 0));
    }
    if (const std::int32_t held = program.exchange(kNone, std::memory_order_acq_rel); held != kNone) {
      take(YRowChange::ProgramSwitch(position.load(std::memory_order_relaxed), static_cast<std::uint8_t>(held)));
    }
  }

 private:
  static constexpr std::int32_t kNone = -1;
  std::atomic<std::int32_t> bypass{kNone};
  std::atomic<std::int32_t> program{kNone};
  std::atomic<double> position{0.0};
};
