#pragma once

#include <cstdint>

// A glyph bitmap as the font renderer hands it over: rows pitch bytes apart from buffer, top row
// first, or bottom row first when pitch is negative; a byte of coverage a pixel, or with oneBit a
// bit a pixel, the most significant first.
struct YGlyphBitmap {
  const std::uint8_t* buffer;
  std::int32_t width;
  std::int32_t rows;
  std::int32_t pitch;
  bool oneBit;
};

// The bitmap's coverage, top row first, width bytes a row: a set bit becomes 255 and a clear one 0,
// so one-bit faces draw as solid as the darkest grey pixel.
void CopyGlyphCoverage(const YGlyphBitmap& bitmap, std::uint8_t* coverage);
