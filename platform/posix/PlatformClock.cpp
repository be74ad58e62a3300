#include "platform/PlatformClock.h"

#include <time.h>

#include <atomic>

namespace platform {

static std::int64_t MonotonicMicroseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

static std::atomic<MillisecondSource> millisecondSource{nullptr};

std::uint32_t MillisecondTicks() {
  const MillisecondSource source = millisecondSource.load(std::memory_order_acquire);
  if (source != nullptr) return source();
  return static_cast<std::uint32_t>(MonotonicMicroseconds() / 1000);
}

MillisecondSource SetMillisecondSource(MillisecondSource source) noexcept {
  return millisecondSource.exchange(source, std::memory_order_acq_rel);
}

std::int64_t MicrosecondTicks() { return MonotonicMicroseconds(); }

}  // namespace platform
