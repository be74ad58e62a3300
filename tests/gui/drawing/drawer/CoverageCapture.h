#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <ostream>
#include <utility>

#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/YDrawerToYBitmap.h"
#include "gui/drawing/images/YBitmap.h"

// The coverage an anti-aliased operation hands each pixel, read back through the Copy mode: with
// the opaque colour (1, 2, 3) every visited pixel holds that colour with alpha = its coverage,
// visits at coverage 0 included, while the background keeps its own colour; any pixel that is not the
// background counts as visited.
namespace CoverageCapture {

constexpr std::uint32_t kProbe = 0xFF030201;
constexpr std::uint32_t kBackground = 0x4D808080;

// Pixel (x, y) -> coverage, for every pixel the operation visited.
using CoverageMap = std::map<std::pair<std::int32_t, std::int32_t>, std::int32_t>;

inline CoverageMap ReadCoverage(const YBitmap& bitmap) {
  CoverageMap coverage;
  for (std::int32_t y = 0; y < bitmap.GetHeight(); ++y) {
    for (std::int32_t x = 0; x < bitmap.GetWidth(); ++x) {
      const std::uint32_t pixel = bitmap.GetPixel(x, y);
      if (pixel != kBackground) coverage[{x, y}] = static_cast<std::int32_t>(pixel >> 24);
    }
  }
  return coverage;
}

// paint(drawer, colour, mode) on a bitmap of the given size, its clip the whole bitmap or clip.
inline CoverageMap Capture(std::int32_t width, std::int32_t height,
                           const std::function<void(YDrawer&, std::uint32_t, std::int32_t)>& paint,
                           const YRect* clip = nullptr) {
  YBitmap bitmap(YSize{width, height});
  bitmap.Fill(kBackground);
  YDrawerToYBitmap drawer(nullptr, nullptr, &bitmap);
  if (clip != nullptr) drawer.SetClipRect(*clip);
  paint(drawer, kProbe, kPaintCopy);
  return ReadCoverage(bitmap);
}

}  // namespace CoverageCapture
