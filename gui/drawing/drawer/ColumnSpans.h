#pragma once

#include <cstdint>
#include <span>

class YBitmap;

// One vertical span per column of a run of neighbouring columns, each in its own colour: the
// fill of a graph whose colour changes along the curve, a colour strip. Its ends may come in
// either order, as a rectangle's corners may.
struct YColumnSpan {
  std::int32_t top;
  std::int32_t bottom;
  std::uint32_t color;
};

// AlphaBlend of the spans of columns firstX, firstX + 1, …, moved down by dy (wrapping) and
// clipped to the bitmap's clip rectangle: the same pixels as one AlphaBlend FillRectangle per
// column (an opaque colour replaces the pixel, alpha included; alpha 0 leaves it), painted four
// columns at a time, from the top of the four down.
void AlphaBlendColumnSpans(YBitmap& target, std::int32_t firstX, std::span<const YColumnSpan> spans, std::int32_t dy);
