#pragma once

#include <cstdint>
#include <map>
#include <utility>

#include "gui/drawing/images/YBitmap.h"

// Shows what a drawing operation covers, apart from how a mode blends: drawn in Copy with the
// opaque colour (1, 2, 3) over a background whose alpha is 77, every touched pixel holds that
// colour with its coverage as alpha (((255 + 1) * k) >> 8 = k), every other pixel the background.
namespace CoverageCapture {

inline constexpr std::uint32_t kProbe = 0xFF010203;
inline constexpr std::uint32_t kBackground = 0x4D708090;

// Column and row to coverage, for every touched pixel.
using Map = std::map<std::pair<std::int32_t, std::int32_t>, std::int32_t>;

inline Map Read(const YBitmap& bitmap) {
  Map touched;
  for (std::int32_t y = 0; y < bitmap.GetHeight(); ++y) {
    for (std::int32_t x = 0; x < bitmap.GetWidth(); ++x) {
      const std::uint32_t pixel = bitmap.GetPixel(x, y);
      if (pixel != kBackground) touched[{x, y}] = static_cast<std::int32_t>(pixel >> 24);
    }
  }
  return touched;
}

}  // namespace CoverageCapture
