#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// Rounds to the nearest integer, ties to even, as the processor's conversion does under its
// default rounding mode. NaN and values outside the signed 32-bit range give the integer
// indefinite value -2147483648, as that conversion does, so no caller meets undefined behaviour.
inline std::int32_t RoundToInt32(double value) {
  const double rounded = std::nearbyint(value);
  if (rounded >= -2147483648.0 && rounded <= 2147483647.0) return static_cast<std::int32_t>(rounded);
  return std::numeric_limits<std::int32_t>::min();
}
