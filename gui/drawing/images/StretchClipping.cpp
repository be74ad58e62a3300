/*
 * Works out which destination pixels of a scaled copy remain after clipping and the source
 * position they start from. The scale is fixed first, from the whole rectangle, so cutting never
 * changes it. The left and top edges are settled before the right and bottom ones, whose cut at
 * the source's size counts from that start.
 */
#include "gui/drawing/images/StretchClipping.h"

#include <algorithm>

#include "gui/drawing/images/PixelArithmetic.h"

bool ClipStretch(YRect& rect, const YRect& clip, std::int32_t sourceWidth, std::int32_t sourceHeight, float left,
                 float top, float right, float bottom, YStretchArea& result) {
  // The negated comparisons also turn away NaN edges.
  if (rect.IsEmpty() || !(left <= right) || !(top <= bottom)) return false;
  YRect& d = rect;
  // Edges are inclusive: columns 0 to 4 over source 0 to 2 make four steps of 0.5. A single column
  // has step 0.
  const float stepX = d.right == d.left ? 0.0f : (right - left) / static_cast<float>(std::int64_t{d.right} - d.left);
  const float stepY = d.bottom == d.top ? 0.0f : (bottom - top) / static_cast<float>(std::int64_t{d.bottom} - d.top);
  const float inverseX = stepX == 0 ? 0.0f : 1.0f / stepX;
  const float inverseY = stepY == 0 ? 0.0f : 1.0f / stepY;
  if (d.left < clip.left) {
    left += static_cast<float>(std::int64_t{clip.left} - d.left) * stepX;
    d.left = clip.left;
  }
  if (d.top < clip.top) {
    top += static_cast<float>(std::int64_t{clip.top} - d.top) * stepY;
    d.top = clip.top;
  }
  if (left < 0) {
    // For source -1 to 1 over columns 0 to 4 the step is 0.5, so the edge moves to column 2, the
    // first to sample 0.
    d.left = Saturated(d.left - IntegerPart(left * inverseX));
    left = 0;
  }
  if (top < 0) {
    d.top = Saturated(d.top - IntegerPart(top * inverseY));
    top = 0;
  }
  if (d.right > clip.right) {
    right -= static_cast<float>(std::int64_t{d.right} - clip.right) * stepX;
    d.right = clip.right;
  }
  if (d.bottom > clip.bottom) {
    bottom -= static_cast<float>(std::int64_t{d.bottom} - clip.bottom) * stepY;
    d.bottom = clip.bottom;
  }
  // A start beyond the last column or row has nothing to sample (also an empty source).
  if (left > static_cast<float>(sourceWidth - 1) || top > static_cast<float>(sourceHeight - 1)) return false;
  // The cut only ever shortens: no drawn pixel samples beyond the source, none lies beyond the clip.
  if (right >= static_cast<float>(sourceWidth)) {
    // With 4 source columns, step 0.5 and both starts at 0, the last column kept is 6, which
    // samples 3.
    d.right = std::min(d.right, Saturated(d.left + IntegerPart((static_cast<float>(sourceWidth - 1) - left) * inverseX)));
  }
  if (bottom >= static_cast<float>(sourceHeight)) {
    d.bottom = std::min(d.bottom, Saturated(d.top + IntegerPart((static_cast<float>(sourceHeight - 1) - top) * inverseY)));
  }
  if (d.IsEmpty()) return false;
  result.area = d;
  result.sourceLeft = left;
  result.sourceTop = top;
  result.stepX = stepX;
  result.stepY = stepY;
  return !result.area.IsEmpty();
}
