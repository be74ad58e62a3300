#pragma once

#include <cstdint>

namespace platform {

// Milliseconds since an arbitrary start, wrapping at 2^32: the stamp every timer and
// "recently processed" test compares against.
std::uint32_t MillisecondTicks();

// A monotonic clock in microseconds, for intervals that need more resolution.
std::int64_t MicrosecondTicks();

}  // namespace platform
