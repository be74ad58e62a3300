#pragma once

#include <cstdint>

#include "foundation/graphics/YSize.h"
#include "gui/drawing/files/YIMGBands.h"

// A compiled-in picture as it is shown, made at build time from its YIMG block by the reader the
// repository would otherwise run at first need, as a YIMG block of its own: the picture halved
// (YBitmap::LoadYIMGHalvedFromMemory), or, stretched, the picture stretched to this block's size
// (YBitmap::LoadYIMGStretchedFromMemory). Bands are the half's own restart points.
struct YIMGPrepared {
  const std::uint8_t* data = nullptr;
  std::int32_t size = 0;
  YIMGBands bands;
  bool stretched = false;
  // In place of the block, for a picture without bands: its pixels as a bitmap holds them (rows top
  // down, each pixel a 32-bit word in the machine's order, the first aligned to 4 bytes), never
  // inflated: a half or a stretch is drawn from where it lies.
  const std::uint8_t* pixels = nullptr;
  YSize pixelsSize;
};
