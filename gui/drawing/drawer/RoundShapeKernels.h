#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "foundation/graphics/YPoint.h"
#include "gui/drawing/drawer/BitmapShapes.h"
#include "gui/drawing/drawer/Blends.h"
#include "gui/drawing/drawer/VisibleSteps.h"
#include "gui/drawing/images/YBitmap.h"

// The anti-aliased round shapes of the software drawer, one instance per paint mode: round
// rectangle outlines and fills, circle outlines and discs. Every visited pixel is blended once
// with its coverage (0 included: Copy, Overlay and Average write there too). The square roots are
// single precision in the order given below, because their rounding decides the pixels. Geometry
// runs in 64-bit integers, and every loop visits only the steps, rows and columns that can meet
// the clip rectangle, so no radius or rectangle, however large, costs more than the clip's size.
namespace RoundShapes {

// Blends single pixels and whole-pixel rectangles of one mode, tested against the clip rectangle.
template <class Blend>
class CoveragePainter {
 public:
  CoveragePainter(YBitmap& target, std::uint32_t color)
      : target(target), hasPixels(target.GetPixels() != nullptr), width(target.GetWidth()),
        clip(target.GetClipRect()), color(color), alpha(color >> 24) {}

  bool CanPaint() const { return hasPixels && !clip.IsEmpty(); }
  // Whether a circle of that radius (at least 1) can show: its bounding square meets the clip.
  bool CanPaintCircle(const YPoint& centre, std::int32_t radius) const {
    const std::int64_t r = radius;
    return r > 0 && CanPaint() && centre.x - r <= clip.right && centre.x + r >= clip.left &&
           centre.y - r <= clip.bottom && centre.y + r >= clip.top;
  }
  const YRect& Clip() const { return clip; }

  void Plot(std::int64_t x, std::int64_t y, std::uint32_t coverage) {
    if (x < clip.left || x > clip.right || y < clip.top || y > clip.bottom) return;
    if (pixels == nullptr) pixels = write.emplace(target).Pixels();
    Blend::Apply(pixels[static_cast<std::ptrdiff_t>(y) * width + x], color, PaintBlend::Weighted(alpha, coverage));
  }

  // Every pixel of left..right, top..bottom at full coverage; nothing when the range is empty.
  void Fill(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom) {
    left = std::max<std::int64_t>(left, clip.left);
    top = std::max<std::int64_t>(top, clip.top);
    right = std::min<std::int64_t>(right, clip.right);
    bottom = std::min<std::int64_t>(bottom, clip.bottom);
    if (right < left || bottom < top) return;
    YRect rect{static_cast<std::int32_t>(left), static_cast<std::int32_t>(top), static_cast<std::int32_t>(right),
               static_cast<std::int32_t>(bottom)};
    target.FillRectangleT<Blend>(rect, color);
  }

 private:
  YBitmap& target;
  bool hasPixels;
  // Taken at the first pixel plotted: a shape that paints none leaves the bitmap unchanged.
  std::optional<YBitmapWriter> write;
  std::uint32_t* pixels = nullptr;
  std::ptrdiff_t width;
  YRect clip;
  std::uint32_t color;
  std::uint32_t alpha;
};

// One step v of an arc of radius r: the circle crosses offset v at s = sqrt(r^2 - v^2); u is the
// outer pixel's offset along the other axis and weight the outer pixel's share (the inner one,
// u - 1, gets 255 - weight).
struct ArcStep {
  std::int64_t u;
  std::uint32_t weight;
};

inline ArcStep ArcStepAt(std::int64_t r, std::int64_t v) {
  const float s = std::sqrt(static_cast<float>((r + v) * (r - v)));
  const float outer = std::trunc(s + 1.0f);
  const float e = std::fabs(outer - s);
  const float scaled = 255.0f * e;
  const float weight = 255.0f - scaled;
  return ArcStep{static_cast<std::int64_t>(outer), static_cast<std::uint32_t>(weight)};
}

// The eight-fold walk shared by RoundRectangle and Circle: quarter arcs of radius r >= 1 around
// the corner centres (xl or xr, yt or yb), one centre for a circle. Each step v plots, in mirror
// sets of four (lower right, upper right, lower left, upper left), the offsets (v, u) and (u, v)
// at the step's weight and (v, u - 1), (u - 1, v) at the rest; the walk ends at the first step
// where the two halves meet near 45 degrees. A step only paints where offset v lies on a clip
// column (steep half) or a clip row (flat half), so the other steps are skipped unseen.
template <class Plot>
void WalkArcs(std::int64_t r, std::int64_t xl, std::int64_t xr, std::int64_t yt, std::int64_t yb, const YRect& clip,
              Plot&& plot) {
  auto mirror = [&](std::int64_t p, std::int64_t q, std::uint32_t weight) {
    plot(xr + p, yb + q, weight);
    plot(xr + p, yt - q, weight);
    plot(xl - p, yb + q, weight);
    plot(xl - p, yt - q, weight);
  };
  // u only shrinks as v grows, so the last step is found by bisection; step r is always last.
  auto isLast = [r](std::int64_t v) { return v + 1 >= ArcStepAt(r, v).u; };
  std::int64_t low = 1;
  std::int64_t high = r;
  while (low < high) {
    const std::int64_t middle = low + (high - low) / 2;
    if (isLast(middle)) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  const std::int64_t lastStep = low;
  const std::int64_t visible[4][2] = {{clip.left - xr, clip.right - xr},
                                      {xl - clip.right, xl - clip.left},
                                      {clip.top - yb, clip.bottom - yb},
                                      {yt - clip.bottom, yt - clip.top}};
  for (std::int64_t v = NextVisibleStep(visible, 1); v <= lastStep; v = NextVisibleStep(visible, v + 1)) {
    const ArcStep step = ArcStepAt(r, v);
    const std::int64_t u = step.u;
    const std::uint32_t w = step.weight;
    if (v < lastStep) {
      mirror(v, u, w);
      mirror(u, v, w);
      mirror(v, u - 1, 255 - w);
      mirror(u - 1, v, 255 - w);
    } else if (v < u) {
      // (u - 1, v) is the same diagonal offset as (v, u - 1): visited once.
      mirror(v, u, w);
      mirror(u, v, w);
      mirror(v, u - 1, 255 - w);
    } else {
      mirror(v, u, w);
    }
  }
}

// Coverage of the pixel at (dx, dy) from a centre by a disc of radius r, anti-aliased over one
// pixel outside the radius: round(255 * clamp(r + 1 - distance, 0, 1)), halves to even.
inline std::uint32_t DiscCoverage(std::int64_t r, std::int64_t dx, std::int64_t dy) {
  const float distance = std::sqrt(static_cast<float>(dx * dx + dy * dy));
  const float inside = std::min((static_cast<float>(r) - distance) + 1.0f, 1.0f);
  const float scaled = inside * 255.0f;
  return scaled < 0 ? 0 : static_cast<std::uint32_t>(std::nearbyint(scaled));
}

// Half-width of a round-rectangle corner row dy rows from its centre row.
inline std::int64_t CornerHalfWidth(std::int64_t r, std::int64_t dy) {
  const float offset = std::fabs(static_cast<float>(dy)) - 0.5f;
  const float radicand = std::max(static_cast<float>(r * r) - offset * offset, 0.0f);
  return static_cast<std::int64_t>(std::sqrt(radicand) + 0.99f);
}

// Half-width of disc row dy; -1 for an empty row. The mixed precision is the drawing's own.
inline std::int64_t DiscHalfWidth(std::int64_t r, std::int64_t dy) {
  const double offset = static_cast<double>(std::fabs(static_cast<float>(dy))) - 0.5;
  const float radicand = static_cast<float>(static_cast<double>(r * r) - offset * offset);
  if (!(radicand >= 0)) return -1;
  return static_cast<std::int64_t>(std::sqrt(radicand) + 0.5f);
}

// A rectangle in 64 bits with its radius limited to half the smaller extent (0 or less when it
// has no round corners) and its corner centres xl, xr (columns) and yt, yb (rows).
struct RoundedRect {
  explicit RoundedRect(const YRect& rect, std::int32_t radius)
      : left(rect.left), top(rect.top), right(rect.right), bottom(rect.bottom),
        r(std::min({std::int64_t{radius}, (right - left) / 2, (bottom - top) / 2})), xl(left + r), xr(right - r),
        yt(top + r), yb(bottom - r) {}
  std::int64_t left, top, right, bottom;
  std::int64_t r;
  std::int64_t xl, xr, yt, yb;
};

// What the circle kernels share: a painter of the mode, and, when the circle can show, its
// radius and centre in 64 bits with the clip, handed to the kernel's body.
template <class Blend, class Body>
void PaintCircle(YBitmap& target, const YPoint& centre, std::int32_t radius, std::uint32_t color, Body body) {
  CoveragePainter<Blend> painter(target, color);
  if (!painter.CanPaintCircle(centre, radius)) return;
  body(painter, std::int64_t{radius}, std::int64_t{centre.x}, std::int64_t{centre.y}, painter.Clip());
}

}  // namespace RoundShapes

template <class Blend>
void YBitmap::RoundRectangleT(const YRect& rect, std::int32_t radius, const std::uint32_t& color) {
  RoundShapes::CoveragePainter<Blend> painter(*this, color);
  if (!painter.CanPaint()) return;
  const RoundShapes::RoundedRect shape(rect, radius);
  const auto& [left, top, right, bottom, r, xl, xr, yt, yb] = shape;
  if (r <= 0) {
    // The border, each pixel once, also when the rectangle is one pixel wide or high.
    painter.Fill(left, top, right, top);
    if (bottom != top) painter.Fill(left, bottom, right, bottom);
    painter.Fill(left, top + 1, left, bottom - 1);
    if (right != left) painter.Fill(right, top + 1, right, bottom - 1);
    return;
  }
  painter.Fill(xl, top, xr - 1, top);
  painter.Fill(xl, bottom, xr - 1, bottom);
  painter.Fill(left, yt, left, yb - 1);
  painter.Fill(right, yt, right, yb - 1);
  painter.Plot(xr, bottom, 255);
  painter.Plot(xr, top, 255);
  painter.Plot(right, yb, 255);
  painter.Plot(left, yb, 255);
  RoundShapes::WalkArcs(r, xl, xr, yt, yb, painter.Clip(),
                        [&](std::int64_t x, std::int64_t y, std::uint32_t weight) { painter.Plot(x, y, weight); });
}

template <class Blend>
void YBitmap::FillRoundRectangleT(const YRect& rect, std::int32_t radius, const std::uint32_t& color) {
  RoundShapes::CoveragePainter<Blend> painter(*this, color);
  if (!painter.CanPaint()) return;
  const RoundShapes::RoundedRect shape(rect, radius);
  if (shape.r <= 0) {
    painter.Fill(shape.left, shape.top, shape.right, shape.bottom);
    return;
  }
  painter.Fill(shape.xl, shape.top, shape.xr - 1, shape.yt - 1);
  painter.Fill(shape.xl, shape.yb, shape.xr - 1, shape.bottom);
  painter.Fill(shape.left, shape.yt, shape.right, shape.yb - 1);
  const YRect& clip = painter.Clip();
  // The top and bottom rows give every corner pixel its own coverage: columns xl - k..xl - 1 on
  // the left, xr..xr + k on the right (xl itself belongs to the band).
  auto edgeRow = [&](std::int64_t y) {
    if (y < clip.top || y > clip.bottom) return;
    const std::int64_t k = RoundShapes::CornerHalfWidth(shape.r, shape.r);
    const std::int64_t leftEnd = std::min<std::int64_t>(-1, clip.right - shape.xl);
    for (std::int64_t dx = std::max(-k, clip.left - shape.xl); dx <= leftEnd; ++dx) {
      painter.Plot(shape.xl + dx, y, RoundShapes::DiscCoverage(shape.r, dx, shape.r));
    }
    const std::int64_t rightEnd = std::min(k, clip.right - shape.xr);
    for (std::int64_t dx = std::max<std::int64_t>(0, clip.left - shape.xr); dx <= rightEnd; ++dx) {
      painter.Plot(shape.xr + dx, y, RoundShapes::DiscCoverage(shape.r, dx, shape.r));
    }
  };
  // A corner row: only its outermost pixel on each side is partly covered.
  auto cornerRows = [&](std::int64_t first, std::int64_t last, std::int64_t centre) {
    for (std::int64_t y = std::max<std::int64_t>(first, clip.top); y <= std::min<std::int64_t>(last, clip.bottom);
         ++y) {
      const std::int64_t dy = y - centre;
      const std::int64_t k = RoundShapes::CornerHalfWidth(shape.r, dy);
      const std::uint32_t edge = RoundShapes::DiscCoverage(shape.r, k, dy);
      painter.Plot(shape.xl - k, y, edge);
      painter.Fill(shape.xl - k + 1, y, shape.xl - 1, y);
      painter.Fill(shape.xr, y, shape.xr + k - 1, y);
      painter.Plot(shape.xr + k, y, edge);
    }
  };
  edgeRow(shape.top);
  cornerRows(shape.top + 1, shape.yt - 1, shape.yt);
  cornerRows(shape.yb, shape.bottom - 1, shape.yb);
  edgeRow(shape.bottom);
}

// The outline of the circle of radius r around the centre: the four axis points, then the arcs.
template <class Blend>
void CircleKernel(YBitmap& target, const YPoint& centre, std::int32_t radius, const std::uint32_t& color) {
  RoundShapes::PaintCircle<Blend>(target, centre, radius, color, [](auto& painter, std::int64_t r, std::int64_t cx,
                                                                   std::int64_t cy, const YRect& clip) {
    painter.Plot(cx, cy + r, 255);
    painter.Plot(cx, cy - r, 255);
    painter.Plot(cx + r, cy, 255);
    painter.Plot(cx - r, cy, 255);
    RoundShapes::WalkArcs(r, cx, cx, cy, cy, clip,
                          [&](std::int64_t x, std::int64_t y, std::uint32_t weight) { painter.Plot(x, y, weight); });
  });
}

// The disc of radius r around the centre. The top and bottom rows give every pixel its own
// coverage; every other row only its two ends, with 255 between. Both are decided on the whole
// disc, never on the clip, so a partial repaint paints what a full one paints.
template <class Blend>
void FillCircleKernel(YBitmap& target, const YPoint& centre, std::int32_t radius, const std::uint32_t& color) {
  RoundShapes::PaintCircle<Blend>(target, centre, radius, color, [](auto& painter, std::int64_t r, std::int64_t cx,
                                                                   std::int64_t cy, const YRect& clip) {
    const std::int64_t firstRow = std::max(-r, clip.top - cy);
    const std::int64_t lastRow = std::min(r, clip.bottom - cy);
    for (std::int64_t dy = firstRow; dy <= lastRow; ++dy) {
      const std::int64_t h = RoundShapes::DiscHalfWidth(r, dy);
      if (h < 0) continue;
      const std::int64_t first = std::max(-h, clip.left - cx);
      const std::int64_t last = std::min(h, clip.right - cx);
      const std::int64_t y = cy + dy;
      if (dy == -r || dy == r) {
        for (std::int64_t dx = first; dx <= last; ++dx) painter.Plot(cx + dx, y, RoundShapes::DiscCoverage(r, dx, dy));
        continue;
      }
      if (first > last) continue;
      if (first == -h) painter.Plot(cx - h, y, RoundShapes::DiscCoverage(r, -h, dy));
      painter.Fill(cx + std::max(first, 1 - h), y, cx + std::min(last, h - 1), y);
      if (last == h && h > 0) painter.Plot(cx + h, y, RoundShapes::DiscCoverage(r, h, dy));
    }
  });
}
