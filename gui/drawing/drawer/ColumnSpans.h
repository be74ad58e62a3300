#pragma once

#include <cstdint>
#include <span>

class YBitmap;

// One vertical span per column of a run of neighbouring columns, each in its own colour: the
// fill of a graph whose colour changes along the curve. top > bottom leaves the column empty.
struct YColumnSpan {
  std::int32_t top;
  std::int32_t bottom;
  std::uint32_t color;
};

// AlphaBlend of the spans of columns firstX, firstX + 1, …, clipped to the bitmap's clip
// rectangle: the same pixels as one AlphaBlend FillRectangle per column (an opaque colour
// replaces the pixel, alpha included; alpha 0 leaves it), painted row by row, four pixels at a time.
void AlphaBlendColumnSpans(YBitmap& target, std::int32_t firstX, std::span<const YColumnSpan> spans);
