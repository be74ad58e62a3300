#pragma once

#include <algorithm>
#include <cstdint>

// The colour rules every rich-text block shares. Colours are 0xAARRGGBB words.
namespace RichTextColors {

inline std::uint32_t LargestComponent(std::uint32_t color) {
  return std::max({color & 0xFFu, (color >> 8) & 0xFFu, (color >> 16) & 0xFFu});
}

// Each of blue, green and red through f; alpha kept.
template <class F>
std::uint32_t MapComponents(std::uint32_t color, F f) {
  std::uint32_t result = color & 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8) result |= (f((color >> shift) & 0xFFu) & 0xFFu) << shift;
  return result;
}

// The colour that content drawn inverted takes: dark colours brightened to full, bright ones black.
inline std::uint32_t Contrast(std::uint32_t color) {
  const std::uint32_t m = LargestComponent(color);
  if (m == 0) return color | 0x00FFFFFFu;
  if (m >= 128) return color & 0xFF000000u;
  return MapComponents(color, [m](std::uint32_t c) { return c * 255 / m; });
}

// The middle colour of the background gradients: bright colours a little darker, dark ones lighter.
inline std::uint32_t Shade(std::uint32_t color) {
  const std::uint32_t m = LargestComponent(color);
  if (m == 0) return (color & 0xFF000000u) | 0x00101010u;
  if (m >= 128) return MapComponents(color, [m](std::uint32_t c) { return c * (m - 16) / m; });
  return MapComponents(color, [m](std::uint32_t c) { return c * (m + 16) / m; });
}

// The alpha a scaled by the 8-bit factor f.
inline std::uint32_t ScaleAlpha(std::uint32_t color, std::uint32_t factor) {
  const std::uint32_t alpha = (((color >> 24) + 1) * (factor & 0xFFu)) >> 8;
  return (color & 0x00FFFFFFu) | alpha << 24;
}

inline std::uint32_t InvertRGB(std::uint32_t color) { return color ^ 0x00FFFFFFu; }

}  // namespace RichTextColors
