#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "gui/drawing/images/LineClipping.h"

// The walks of the one-pixel anti-aliased lines, shared by the bitmap kernels and the coverage
// masks. Each calls touch(x, y, coverage) for every pixel it reaches inside the clip rectangle, in
// the order of the walk; coverage is 1 to 255.

// A segment between whole pixels: along the major axis each step splits 255 between the pixel on
// the line and the neighbour on the side where the ideal line passes; both ends take 255. The
// points are clipped in place.
template <class Touch>
void WalkLine(const YRect& clip, YPoint from, YPoint to, Touch&& touch) {
  if (!ClipLine(clip, from, to)) return;
  auto inside = [&clip](std::int32_t x, std::int32_t y) {
    return x >= clip.left && x <= clip.right && y >= clip.top && y <= clip.bottom;
  };
  auto visit = [&](std::int32_t x, std::int32_t y, std::int32_t coverage) {
    if (inside(x, y)) touch(x, y, static_cast<std::uint8_t>(coverage));
  };
  std::int32_t x = from.x, y = from.y;
  const std::int32_t dx = to.x - x, dy = to.y - y;
  const std::int32_t sx = dx > 0 ? 1 : (dx < 0 ? -1 : 0);
  const std::int32_t sy = dy > 0 ? 1 : (dy < 0 ? -1 : 0);
  const std::int64_t adx = std::abs(dx), ady = std::abs(dy);
  // The neighbour lies one step along the minor axis; a minor delta of 0 counts as +1.
  const std::int32_t nx = sx != 0 ? sx : 1, ny = sy != 0 ? sy : 1;
  if (adx > ady) {
    std::int64_t e = -adx;
    while (x != to.x) {
      const std::int64_t v = ((e + adx) * 256) / (2 * adx);
      const std::int32_t m = static_cast<std::int32_t>(v < 0 ? -v : v);
      visit(x, y, 255 - m);
      if (v > 0) visit(x, y + ny, m);
      if (v < 0) visit(x, y - ny, m);
      e += 2 * ady;
      if (e >= 0) {
        y += sy;
        e -= 2 * adx;
      }
      x += sx;
    }
  } else {
    std::int64_t e = -ady;
    while (y != to.y) {
      const std::int64_t v = ((e + ady) * 256) / (2 * ady);
      const std::int32_t m = static_cast<std::int32_t>(v < 0 ? -v : v);
      visit(x, y, 255 - m);
      if (v > 0) visit(x + nx, y, m);
      if (v < 0) visit(x - nx, y, m);
      e += 2 * adx;
      if (e >= 0) {
        x += sx;
        e -= 2 * ady;
      }
      y += sy;
    }
  }
  visit(to.x, to.y, 255);
}

// The far-end tolerance of the sample walk: the single-precision 1.2e-38 widened.
inline constexpr double kLineFEndTolerance = static_cast<double>(1.2e-38f);

// Whether a point lies inside a rectangle of doubles, edges included.
inline bool InsideF(const YRectF& rect, const YPointF& p) {
  return p.x >= rect.left && p.x <= rect.right && p.y >= rect.top && p.y <= rect.bottom;
}

// A segment between double positions (whole numbers are pixel centres): samples one pixel length
// apart from the left (or, within 0.06 degrees of vertical, the upper) end, each spread over the
// four pixels around it with bilinear weights. The far end gets a sample only when the clipped
// length is a whole number of steps. A segment with a coordinate that is not finite is dropped, as
// the walk could never end. The points are clipped in place.
template <class Touch>
void WalkLineF(const YRect& clip, YPointF& from, YPointF& to, Touch&& touch) {
  if (!std::isfinite(from.x) || !std::isfinite(from.y) || !std::isfinite(to.x) || !std::isfinite(to.y)) return;
  const YRectF clipF{static_cast<double>(clip.left), static_cast<double>(clip.top), static_cast<double>(clip.right),
                     static_cast<double>(clip.bottom)};
  // Ends inside the clip are what clipping leaves them, in x order; a curve's segments are so.
  if (clip.right > clip.left && clip.bottom > clip.top && InsideF(clipF, from) && InsideF(clipF, to)) {
    if (from.x > to.x) std::swap(from, to);
  } else {
    if (!ClipLineF(clipF, from, to)) return;
    // Crossings of segments near the double range's ends can overflow.
    if (!std::isfinite(from.x) || !std::isfinite(from.y) || !std::isfinite(to.x) || !std::isfinite(to.y)) return;
  }
  const double dx = to.x - from.x;
  const double dy = to.y - from.y;
  const double length = std::sqrt(dx * dx + dy * dy);
  double sx = 1;
  double sy = 0;
  if (length != 0) {
    // The reciprocal once, then products: dx / length can differ in the last bit and move samples
    // across pixel borders.
    const double r = 1 / length;
    sx = r * dx;
    sy = dy * r;
  }
  // Samples lie between the ends and reach one pixel right of and below them; with a pixel to
  // spare on every side of that box, no pixel they reach needs the clip's test.
  const bool roomy = std::min(from.x, to.x) >= clip.left + 1.0 && std::max(from.x, to.x) <= clip.right - 2.0 &&
                     std::min(from.y, to.y) >= clip.top + 1.0 && std::max(from.y, to.y) <= clip.bottom - 2.0;
  const auto walk = [&](auto&& spread) {
    const auto sample = [&](double x, double y) __attribute__((always_inline)) {
      const auto ix = static_cast<std::int32_t>(x);
      const auto iy = static_cast<std::int32_t>(y);
      const std::int32_t fx = static_cast<std::int32_t>((x - ix) * 255) & 0xFF;
      const std::int32_t fy = static_cast<std::int32_t>((y - iy) * 255) & 0xFF;
      spread(ix + 1, iy + 1, (fx + 1) * fy);
      spread(ix + 1, iy, (fx + 1) * (255 - fy));
      spread(ix, iy + 1, (256 - fx) * fy);
      spread(ix, iy, (256 - fx) * (255 - fy));
    };
    if (std::fabs(sx) >= 0.001) {
      const double end = to.x + kLineFEndTolerance;
      double x = from.x, y = from.y;
      do {
        sample(x, y);
        x += sx;
        y += sy;
      } while (!(x > end));
    } else {
      const bool downward = to.y >= from.y;
      double x = downward ? from.x : to.x;
      double y = downward ? from.y : to.y;
      const double stepX = downward ? sx : -sx;
      const double stepY = downward ? sy : -sy;
      const double end = (downward ? to.y : from.y) + kLineFEndTolerance;
      do {
        sample(x, y);
        x += stepX;
        y += stepY;
      } while (!(y > end));
    }
  };
  if (roomy) {
    walk([&](std::int32_t px, std::int32_t py, std::int32_t weight) __attribute__((always_inline)) {
      if (weight >= 256) touch(px, py, static_cast<std::uint8_t>(weight >> 8));
    });
  } else {
    walk([&](std::int32_t px, std::int32_t py, std::int32_t weight) __attribute__((always_inline)) {
      if (weight >= 256 && px >= clip.left && px <= clip.right && py >= clip.top && py <= clip.bottom) {
        touch(px, py, static_cast<std::uint8_t>(weight >> 8));
      }
    });
  }
}
