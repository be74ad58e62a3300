#pragma once

#include <cstdint>

// Two colours mixed by a weight t of 0 … 255 for the second, byte by byte with the alpha, each
// byte (hi × t + lo × (255 − t)) >> 8; t = 0 and t = 255 give the colours themselves. The
// level-colour palettes and the rainbow mix their neighbouring colours so.
inline std::uint32_t BlendColors(std::uint32_t lo, std::uint32_t hi, std::uint32_t t) {
  if (t >= 255) return hi;
  if (t == 0) return lo;
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const std::uint32_t a = (lo >> shift) & 0xFF, b = (hi >> shift) & 0xFF;
    out |= ((b * t + a * (255 - t)) >> 8) << shift;
  }
  return out;
}
