#pragma once

#include <cstdint>

#include "foundation/graphics/YPoint.h"

// The point moved by the offset; each coordinate wraps as 32-bit two's complement arithmetic does,
// without signed overflow.
inline YPoint ShiftedPoint(YPoint point, YPoint offset) {
  return YPoint{static_cast<std::int32_t>(static_cast<std::uint32_t>(point.x) + static_cast<std::uint32_t>(offset.x)),
                static_cast<std::int32_t>(static_cast<std::uint32_t>(point.y) + static_cast<std::uint32_t>(offset.y))};
}
