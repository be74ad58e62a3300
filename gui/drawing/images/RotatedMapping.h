#pragma once

#include <cmath>
#include <cstdint>

#include "foundation/graphics/YRect.h"

// The inverse mapping of a turned blit: each destination pixel is scaled to source units and
// turned by the angle about the source rectangle's centre. The mapping is anchored at the
// destination as passed, so clipping removes pixels but never moves the picture, and a partial
// repaint draws exactly what a full paint draws there. Single precision, evaluated in this order.
//
// Calls visit(x, y, sourceX, sourceY) for every pixel of area (the clipped destination) whose
// source point lies inside the source rectangle; edges are hard. A destination one column wide or
// one row high has no scale, and a non-finite angle no turn: neither visits anything.
template <class Visit>
void VisitRotatedPixels(const YRect& unclipped, const YRect& area, float sourceLeft, float sourceTop,
                        float sourceRight, float sourceBottom, float angle, Visit&& visit) {
  const std::int64_t left = unclipped.left;
  const std::int64_t top = unclipped.top;
  if (unclipped.right == left || unclipped.bottom == top) return;
  const float s = std::sin(angle);
  const float c = std::cos(angle);
  if (!std::isfinite(s) || !std::isfinite(c)) return;
  const float centreX = (sourceLeft + sourceRight) * 0.5f;
  const float centreY = (sourceTop + sourceBottom) * 0.5f;
  const float scaleX = 1 / static_cast<float>(unclipped.right - left);
  const float scaleY = 1 / static_cast<float>(unclipped.bottom - top);
  const float spanX = sourceRight - sourceLeft;
  const float spanY = sourceBottom - sourceTop;
  for (std::int32_t y = area.top; y <= area.bottom; ++y) {
    const float v = static_cast<float>(y - top) * spanY * scaleY + (sourceTop - centreY);
    for (std::int32_t x = area.left; x <= area.right; ++x) {
      const float u = static_cast<float>(x - left) * spanX * scaleX + (sourceLeft - centreX);
      const float sx = u * c + centreX - v * s;
      // Written so that NaN fails too.
      if (!(sx >= sourceLeft && sx <= sourceRight)) continue;
      const float sy = v * c + (u * s + centreY);
      if (!(sy >= sourceTop && sy <= sourceBottom)) continue;
      visit(x, y, sx, sy);
    }
  }
}
