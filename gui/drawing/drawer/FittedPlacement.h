#pragma once

#include <cstdint>

#include "foundation/graphics/YRect.h"
#include "gui/drawing/drawer/YBitmapLayout.h"
#include "gui/drawing/images/PixelArithmetic.h"

// Where a fitted image goes, shared by the bitmap and the mask placement. Sizes are extents
// (right - left of the rectangles), products 64-bit.
namespace FittedPlacement {

inline YRect Rect(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom) {
  return YRect{Saturated(left), Saturated(top), Saturated(right), Saturated(bottom)};
}

inline std::int64_t Extent(std::int32_t low, std::int32_t high) { return std::int64_t{high} - low; }

// An image of extents w x h (both above 0) in the area: shrunk at its aspect when too large (an
// image that fits is never enlarged), then filled, aligned or centred by YFitFlags. Returns
// (left, top, left + w, top + h).
inline YRect PlaceFittedImage(const YRect& area, std::int64_t w, std::int64_t h, std::uint8_t flags) {
  const std::int64_t aw = Extent(area.left, area.right);
  const std::int64_t ah = Extent(area.top, area.bottom);
  if (w > aw || h > ah) {
    if (ah * w < aw * h) {
      w = ah * w / h;
      h = ah;
    } else {
      h = aw * h / w;
      w = aw;
    }
  }
  std::int64_t left;
  if ((flags & kFitWidth) != 0) {
    w = aw;
    left = area.left;
  } else if ((flags & kFitLeft) != 0) {
    left = area.left;
  } else if ((flags & kFitRight) != 0) {
    left = area.right - w;
  } else {
    left = area.left + (aw - w + 1) / 2;
  }
  std::int64_t top;
  if ((flags & kFitHeight) != 0) {
    h = ah;
    top = area.top;
  } else if ((flags & kFitTop) != 0) {
    top = area.top;
  } else if ((flags & kFitBottom) != 0) {
    top = area.bottom - h;
  } else {
    top = area.top + (ah - h + 1) / 2;
  }
  return Rect(left, top, left + w, top + h);
}

}  // namespace FittedPlacement
