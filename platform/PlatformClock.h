#pragma once

#include <cstdint>

namespace platform {

// Milliseconds since an arbitrary start, wrapping at 2^32: the stamp every timer and
// "recently processed" test compares against.
std::uint32_t MillisecondTicks();

// Replaces the millisecond clock (tests drive time through it); nullptr restores the system clock.
// Returns the source it replaces.
using MillisecondSource = std::uint32_t (*)();
MillisecondSource SetMillisecondSource(MillisecondSource source) noexcept;

// A monotonic clock in microseconds, for intervals that need more resolution.
std::int64_t MicrosecondTicks();

}  // namespace platform
