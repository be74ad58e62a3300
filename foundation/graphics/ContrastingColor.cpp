/*
 * Stretches a dark colour to full brightness and turns a light one black.
 */
#include "foundation/graphics/ContrastingColor.h"

#include <algorithm>

std::uint32_t ContrastingColor(std::uint32_t color) {
  const std::uint32_t red = (color >> 16) & 0xFF;
  const std::uint32_t green = (color >> 8) & 0xFF;
  const std::uint32_t blue = color & 0xFF;
  const std::uint32_t brightest = std::max({red, green, blue});
  const std::uint32_t target = brightest < 128 ? 255 : 0;
  // (64, 32, 0) becomes (255, 127, 0); black has no brightest channel to divide by and becomes
  // white.
  const auto channel = [&](std::uint32_t c) { return brightest == 0 ? target : c * target / brightest; };
  return (color & 0xFF000000u) | channel(red) << 16 | channel(green) << 8 | channel(blue);
}
