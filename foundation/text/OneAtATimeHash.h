#pragma once

#include <cstdint>

// Bob Jenkins' one-at-a-time hash over a text's units with 'A' to 'Z' lowered; unitValue gives
// the value a unit counts as (how 8-bit bytes widen is the caller's choice).
template <typename Unit, typename UnitValue>
constexpr std::uint32_t OneAtATimeHash(const Unit* units, std::int32_t length, UnitValue unitValue) {
  std::uint32_t h = 0;
  for (std::int32_t i = 0; i < length; ++i) {
    std::uint32_t unit = unitValue(units[i]);
    if (unit >= 'A' && unit <= 'Z') unit += 32;
    h += unit;
    h += h << 10;
    h ^= h >> 6;
  }
  h += h << 3;
  h ^= h >> 11;
  h += h << 15;
  return h;
}
