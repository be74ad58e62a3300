#include "foundation/math/SharedRandomState.h"

#include "platform/PlatformClock.h"

std::atomic<std::uint64_t> SharedRandomState{0};

namespace {

constexpr std::uint64_t kMultiplier = 25214903917;
constexpr std::uint64_t kIncrement = 11;
constexpr std::uint64_t kStateMask = (std::uint64_t{1} << 48) - 1;

// Runs at load, whenever the library that holds the state is loaded.
struct Seeder {
  Seeder() { InitSharedRandomState(); }
} seeder;

}  // namespace

void InitSharedRandomState() { SharedRandomState.store(platform::MillisecondTicks(), std::memory_order_relaxed); }

std::uint32_t NextRandom48(std::uint64_t& state) {
  state = (state * kMultiplier + kIncrement) & kStateMask;
  return static_cast<std::uint32_t>(state >> 16);
}

std::uint32_t NextSharedRandom() {
  // A compare-and-exchange step: callers on two threads never take the same draw.
  std::uint64_t state = SharedRandomState.load(std::memory_order_relaxed);
  std::uint64_t next = 0;
  std::uint32_t r = 0;
  do {
    next = state;
    r = NextRandom48(next);
  } while (!SharedRandomState.compare_exchange_weak(state, next, std::memory_order_relaxed));
  return r;
}

std::int32_t NextSharedRandomInRange(std::int32_t low, std::int32_t high) {
  // In 64 bits: the span of the whole int32 range does not fit in 32.
  const std::int64_t span = std::int64_t{high} - low + 1;
  if (span <= 0) return low;
  return static_cast<std::int32_t>(low + NextSharedRandom() % span);
}

double NextSharedRandomUnit() {
  const std::uint32_t r = NextSharedRandom();
  return r == 0xFFFFFFFFu ? 0.0 : r * 2.3283064370807974e-10;
}
