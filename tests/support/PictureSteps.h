#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>

#include "gui/drawing/images/YBitmap.h"

// The largest difference of each colour channel (red, green, blue) between two pictures of one
// size.
inline std::array<std::int32_t, 3> LargestStepPerChannel(const YBitmap& a, const YBitmap& b) {
  std::array<std::int32_t, 3> largest{};
  for (std::int32_t y = 0; y < a.GetHeight(); ++y)
    for (std::int32_t x = 0; x < a.GetWidth(); ++x)
      for (std::size_t channel = 0; channel < 3; ++channel) {
        const std::int32_t shift = 16 - 8 * std::int32_t(channel);
        largest[channel] = std::max(largest[channel], std::abs(std::int32_t(a.GetPixel(x, y) >> shift & 0xFF) -
                                                               std::int32_t(b.GetPixel(x, y) >> shift & 0xFF)));
      }
  return largest;
}

// The largest difference of one colour channel between two pictures of one size: what a drawer
// that goes through a texture may round away, where the goldens compare exactly.
inline std::int32_t LargestChannelStep(const YBitmap& a, const YBitmap& b) {
  const std::array<std::int32_t, 3> steps = LargestStepPerChannel(a, b);
  return *std::max_element(steps.begin(), steps.end());
}
