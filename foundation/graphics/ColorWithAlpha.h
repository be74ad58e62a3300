#pragma once

#include <algorithm>
#include <cstdint>

// The colour (0xAARRGGBB) with its alpha replaced; an alpha above 255 is opaque.
inline std::uint32_t ColorWithAlpha(std::uint32_t color, std::uint32_t alpha) {
  return (color & 0x00FFFFFFu) | (std::min<std::uint32_t>(alpha, 255u) << 24);
}
