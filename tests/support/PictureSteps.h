#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "gui/drawing/images/YBitmap.h"

// The largest difference of one colour channel between two pictures of one size: what a drawer
// that goes through a texture may round away, where the goldens compare exactly.
inline std::int32_t LargestChannelStep(const YBitmap& a, const YBitmap& b) {
  std::int32_t largest = 0;
  for (std::int32_t y = 0; y < a.GetHeight(); ++y)
    for (std::int32_t x = 0; x < a.GetWidth(); ++x)
      for (std::int32_t shift = 0; shift < 24; shift += 8)
        largest = std::max(largest, std::abs(std::int32_t(a.GetPixel(x, y) >> shift & 0xFF) -
                                             std::int32_t(b.GetPixel(x, y) >> shift & 0xFF)));
  return largest;
}
