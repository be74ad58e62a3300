#include "platform/PlatformClock.h"

#include <time.h>

namespace platform {

static std::int64_t MonotonicMicroseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

std::uint32_t MillisecondTicks() {
  return static_cast<std::uint32_t>(MonotonicMicroseconds() / 1000);
}

std::int64_t MicrosecondTicks() { return MonotonicMicroseconds(); }

}  // namespace platform
