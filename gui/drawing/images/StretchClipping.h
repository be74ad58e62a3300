#pragma once

#include <cstdint>

#include "foundation/graphics/YRect.h"

// Where a stretched copy of a source region into a rectangle draws, after clipping.
struct YStretchArea {
  YRect area;           // the pixels to write, inside the clip rectangle
  float sourceLeft;     // the source position of the area's first column and row
  float sourceTop;
  float stepX;          // source pixels per destination pixel
  float stepY;
};

// Clips a stretched copy of the source region (left, top)..(right, bottom) onto rect (adjusted in
// place) to the clip rectangle and the source's size, so that the visible part lands where the
// unclipped copy puts it. False when nothing is left to draw.
bool ClipStretch(YRect& rect, const YRect& clip, std::int32_t sourceWidth, std::int32_t sourceHeight, float left,
                 float top, float right, float bottom, YStretchArea& result);
