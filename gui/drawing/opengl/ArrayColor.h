#pragma once

#include <cstdint>

// A colour word (0xAARRGGBB) as GL reads an entry of a colour array: bytes red, green, blue, alpha.
inline std::uint32_t ArrayColor(std::uint32_t color) {
  return ((color >> 16) & 0xFFu) | (color & 0xFF00u) | ((color & 0xFFu) << 16) | (color & 0xFF000000u);
}

// The same entry with alpha 0.
inline std::uint32_t TransparentArrayColor(std::uint32_t arrayColor) { return arrayColor & 0x00FFFFFFu; }
