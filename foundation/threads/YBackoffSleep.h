#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/PlatformThreads.h"

// The pauses of a thread that polls for what another thread does at its own pace, as a host's
// next block: they start short, for a host whose blocks come microseconds apart, and double up to
// a millisecond, so slow blocks cost only a few more wake-ups than a fixed millisecond.
class YBackoffSleep {
 public:
  void Pause() {
    platform::SleepMicroseconds(pause);
    pause = std::min(pause * 2, kLongestMicroseconds);
  }

 private:
  static constexpr std::int32_t kShortestMicroseconds = 16;
  static constexpr std::int32_t kLongestMicroseconds = 1000;
  std::int32_t pause = kShortestMicroseconds;
};
