#pragma once

#include <cstdint>

// Two's complement wrap, without signed overflow.
inline std::int32_t WrappingAdd(std::int32_t value, std::int32_t by) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) + static_cast<std::uint32_t>(by));
}
inline std::int32_t WrappingSubtract(std::int32_t value, std::int32_t by) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) - static_cast<std::uint32_t>(by));
}
