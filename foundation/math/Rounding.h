#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// Floating-point to integer conversions as the processor's rounding conversion performs them: to
// the nearest integer, halves to even (the default rounding mode, which the framework never
// changes). NaN and values outside the target range give the processor's "integer indefinite",
// the most negative value, where a plain C++ conversion would be undefined.
inline std::int32_t RoundToInt32(double value) {
  const double rounded = std::nearbyint(value);
  return rounded >= -2147483648.0 && rounded <= 2147483647.0 ? static_cast<std::int32_t>(rounded)
                                                             : std::numeric_limits<std::int32_t>::min();
}

inline std::int64_t RoundToInt64(double value) {
  const double rounded = std::nearbyint(value);
  // 2^63 itself is the first double beyond the range.
  return rounded >= -9223372036854775808.0 && rounded < 9223372036854775808.0
             ? static_cast<std::int64_t>(rounded)
             : std::numeric_limits<std::int64_t>::min();
}

// Truncation toward zero with the same rule: NaN and values outside the range give the most
// negative value.
inline std::int32_t TruncateToInt32(double value) {
  return value > -2147483649.0 && value < 2147483648.0 ? static_cast<std::int32_t>(value)
                                                       : std::numeric_limits<std::int32_t>::min();
}

// std::lround's rounding, halves away from zero, without its library call, for values whose
// truncation fits the int range (NaN and values outside it are the caller's to keep out): the
// fraction past the truncation is exact, so its comparison with a half decides as lround does.
inline std::int32_t RoundHalfAwayToInt32(double value) {
  const auto whole = static_cast<std::int32_t>(value);
  const double fraction = value - whole;
  return whole + (fraction >= 0.5 ? 1 : fraction <= -0.5 ? -1 : 0);
}

// A position from 0 to 1 moved to the nearest of steps evenly spaced positions, 0 and 1 among
// them (steps of 2 or more).
inline double NearestOfSteps(double position, std::int32_t steps) {
  return std::nearbyint(position * (steps - 1)) / (steps - 1);
}
