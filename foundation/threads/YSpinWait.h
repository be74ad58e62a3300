#pragma once

#include <atomic>
#include <cstdint>

#include "platform/PlatformThreads.h"

// The processor services a spin wait uses.
struct YSpinProcessor {
  static void Pause() { platform::CpuPause(); }
  static void Yield() { platform::YieldThread(); }
};

// Waits, without a kernel object, for a value that another thread changes: it checks whether the
// watched value still equals the compared one, first back to back, then with growing pauses, and
// at the end gives up the time slice once, or keeps spinning when told to. Callers repeat it until
// their condition holds.
template <class Processor = YSpinProcessor>
class YSpinWaitT {
 public:
  YSpinWaitT(const std::atomic<std::int32_t>* watched, const std::atomic<std::int32_t>* compared)
      : watched(watched), compared(compared) {}

  // True as soon as the values differ; false when the budget is used up.
  bool Wait(bool keepSpinning) const {
    if (Checks(64, 0) || Checks(256, 1) || Checks(256, 4)) return true;
    if (keepSpinning) return Checks(256, 16);
    Processor::Yield();
    return false;
  }

 private:
  bool Differ() const {
    return watched->load(std::memory_order_acquire) != compared->load(std::memory_order_acquire);
  }
  bool Checks(int count, int pausesBefore) const {
    for (int check = 0; check < count; ++check) {
      for (int pause = 0; pause < pausesBefore; ++pause) Processor::Pause();
      if (Differ()) return true;
    }
    return false;
  }

  const std::atomic<std::int32_t>* watched;
  const std::atomic<std::int32_t>* compared;
};

using YSpinWait = YSpinWaitT<>;
