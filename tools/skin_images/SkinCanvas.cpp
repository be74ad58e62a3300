/*
 * Each shape call supplies a distance function and a bounding box; ShapeWith samples the distance
 * at pixel centres and passes Blend the coverage it works out. Distances are in pixels, negative
 * inside a shape and positive outside. Blend lays the new colour over what is already there, so
 * later calls end up on top. VerticalGradient and Cover have no distance to measure and call Blend
 * directly. Colours stay as doubles, not multiplied by their alpha, until Pixels rounds them to
 * bytes.
 */
#include "SkinCanvas.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

double Clamp01(double v) { return std::min(1.0, std::max(0.0, v)); }

// Measures to the box shrunk by the radius, then takes the radius off, which rounds the corners.
// For a box from 0 to 10 with radius 2, hx and hy are 3: the point (5, 9.5) gives 1.5 - 2 = -0.5,
// inside, while the corner (10, 10) gives 2.83 - 2 = 0.83, outside.
double RoundBoxDistance(double px, double py, double x0, double y0, double x1, double y1, double radius) {
  const double cx = (x0 + x1) / 2;
  const double cy = (y0 + y1) / 2;
  const double hx = (x1 - x0) / 2 - radius;
  const double hy = (y1 - y0) / 2 - radius;
  const double qx = std::abs(px - cx) - hx;
  const double qy = std::abs(py - cy) - hy;
  const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
  return outside + std::min(std::max(qx, qy), 0.0) - radius;
}

double SegmentDistance(double px, double py, double x0, double y0, double x1, double y1) {
  const double dx = x1 - x0;
  const double dy = y1 - y0;
  // This is the squared length, so the division below yields t as a fraction of the segment.
  // Clamping t gives lines round ends, and a segment of no length becomes a point.
  const double length = dx * dx + dy * dy;
  const double t = length > 0 ? Clamp01(((px - x0) * dx + (py - y0) * dy) / length) : 0.0;
  return std::hypot(px - x0 - t * dx, py - y0 - t * dy);
}

// Positive on the right of the edge from a to b (inside for clockwise corners on screen).
double EdgeSide(double px, double py, double ax, double ay, double bx, double by) {
  const double length = std::hypot(bx - ax, by - ay);
  // Dividing by the length turns the cross product into a distance in pixels, which the edge
  // smoothing relies on.
  return length > 0 ? ((bx - ax) * (py - ay) - (by - ay) * (px - ax)) / length : 0.0;
}

}  // namespace

SkinCanvas::SkinCanvas(std::int32_t newWidth, std::int32_t newHeight)
    : width(newWidth), height(newHeight), pixels(std::size_t(newWidth) * std::size_t(newHeight), Color{0, 0, 0, 0}) {}

// Does no bounds check: callers must clip x and y to the picture first.
void SkinCanvas::Blend(std::int32_t x, std::int32_t y, Color color, double coverage) {
  const double a = Clamp01(color.a * coverage);
  if (a <= 0) return;
  Color& to = pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)];
  const double out = a + to.a * (1 - a);
  if (out <= 0) return;
  // Dividing by the resulting alpha keeps the colour unmultiplied: half-covered red on a clear
  // pixel stays full red with alpha 0.5 instead of darkening. The old alpha is needed for all
  // three channels, so it is replaced last.
  to.r = (color.r * a + to.r * to.a * (1 - a)) / out;
  to.g = (color.g * a + to.g * to.a * (1 - a)) / out;
  to.b = (color.b * a + to.b * to.a * (1 - a)) / out;
  to.a = out;
}

template <class Distance, class Paint>
void SkinCanvas::ShapeWith(double x0, double y0, double x1, double y1, Distance distance, Paint paint) {
  // The box grows by a pixel so that smoothed edges are not cut off, and is clipped to the
  // picture, which keeps Blend's index valid. Right and bottom are exclusive.
  const std::int32_t left = std::max(0, static_cast<std::int32_t>(std::floor(x0 - 1)));
  const std::int32_t top = std::max(0, static_cast<std::int32_t>(std::floor(y0 - 1)));
  const std::int32_t right = std::min(width, static_cast<std::int32_t>(std::ceil(x1 + 1)));
  const std::int32_t bottom = std::min(height, static_cast<std::int32_t>(std::ceil(y1 + 1)));
  for (std::int32_t y = top; y < bottom; ++y) {
    for (std::int32_t x = left; x < right; ++x) {
      const double d = distance(x + 0.5, y + 0.5);
      // A centre half a pixel inside is fully covered, one on the edge half, and one half a pixel
      // outside not at all.
      const double coverage = Clamp01(0.5 - d);
      if (coverage > 0) Blend(x, y, paint(y + 0.5), coverage);
    }
  }
}

template <class Distance>
void SkinCanvas::Shape(double x0, double y0, double x1, double y1, Color color, Distance distance) {
  ShapeWith(x0, y0, x1, y1, distance, [color](double) { return color; });
}

void SkinCanvas::VerticalGradient(double y0, double y1, Color top, Color bottom) {
  const std::int32_t first = std::max(0, static_cast<std::int32_t>(std::floor(y0)));
  const std::int32_t last = std::min(height, static_cast<std::int32_t>(std::ceil(y1)));
  for (std::int32_t y = first; y < last; ++y) {
    // Sampled at row centres, so four rows from 0 to 4 get 0.125, 0.375, 0.625 and 0.875.
    const double t = y1 > y0 ? Clamp01((y + 0.5 - y0) / (y1 - y0)) : 0.0;
    const Color c{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t, top.b + (bottom.b - top.b) * t,
                  top.a + (bottom.a - top.a) * t};
    for (std::int32_t x = 0; x < width; ++x) Blend(x, y, c, 1.0);
  }
}

void SkinCanvas::RoundBox(double x0, double y0, double x1, double y1, double radius, Color color) {
  Shape(x0, y0, x1, y1, color,
        [=](double px, double py) { return RoundBoxDistance(px, py, x0, y0, x1, y1, radius); });
}

void SkinCanvas::RoundFrame(double x0, double y0, double x1, double y1, double radius, double lineWidth,
                            Color color) {
  Shape(x0, y0, x1, y1, color, [=](double px, double py) {
    const double d = RoundBoxDistance(px, py, x0, y0, x1, y1, radius);
    // Keeps distances from -lineWidth to 0, so the frame grows inwards from the box, whereas Ring
    // centres its line on the radius.
    return std::max(d, -d - lineWidth);
  });
}

void SkinCanvas::Disc(double cx, double cy, double r, Color color) {
  Shape(cx - r, cy - r, cx + r, cy + r, color, [=](double px, double py) { return std::hypot(px - cx, py - cy) - r; });
}

void SkinCanvas::ShadedDisc(double cx, double cy, double r, Color top, Color bottom) {
  ShapeWith(
      cx - r, cy - r, cx + r, cy + r, [=](double px, double py) { return std::hypot(px - cx, py - cy) - r; },
      [=](double py) {
        // Smoothed edge rows can have centres just beyond the disc, hence the clamp.
        const double t = Clamp01((py - (cy - r)) / (2 * r));
        return Color{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t, top.b + (bottom.b - top.b) * t,
                     top.a + (bottom.a - top.a) * t};
      });
}

void SkinCanvas::Ring(double cx, double cy, double r, double lineWidth, Color color) {
  const double outer = r + lineWidth / 2;
  Shape(cx - outer, cy - outer, cx + outer, cy + outer, color,
        [=](double px, double py) { return std::abs(std::hypot(px - cx, py - cy) - r) - lineWidth / 2; });
}

void SkinCanvas::Arc(double cx, double cy, double r, double lineWidth, double from, double to, Color color) {
  // Without this an empty arc, such as a knob's at value 0, would still paint a dot from its round
  // ends.
  if (to <= from) return;
  const double outer = r + lineWidth / 2;
  const double a0 = from * kPi / 180;
  const double a1 = to * kPi / 180;
  const double ex0 = cx + r * std::sin(a0), ey0 = cy - r * std::cos(a0);
  const double ex1 = cx + r * std::sin(a1), ey1 = cy - r * std::cos(a1);
  Shape(cx - outer, cy - outer, cx + outer, cy + outer, color, [=](double px, double py) {
    double angle = std::atan2(px - cx, cy - py);
    // atan2 gives -180 to 180 degrees, so angles before the start move up a full turn. For an arc
    // from 35 to 325, a pixel at -60 becomes 300 and is inside. The start must itself lie within
    // -180 to 180.
    if (angle < a0 - 1e-9) angle += 2 * kPi;
    if (angle >= a0 && angle <= a1) return std::abs(std::hypot(px - cx, py - cy) - r) - lineWidth / 2;
    // Round ends.
    return std::min(std::hypot(px - ex0, py - ey0), std::hypot(px - ex1, py - ey1)) - lineWidth / 2;
  });
}

void SkinCanvas::Line(double x0, double y0, double x1, double y1, double lineWidth, Color color) {
  const double h = lineWidth / 2;
  Shape(std::min(x0, x1) - h, std::min(y0, y1) - h, std::max(x0, x1) + h, std::max(y0, y1) + h, color,
        [=](double px, double py) { return SegmentDistance(px, py, x0, y0, x1, y1) - h; });
}

void SkinCanvas::Triangle(double x0, double y0, double x1, double y1, double x2, double y2, Color color) {
  // Orient the corners clockwise on screen, so that inside is on the right of every edge.
  if (EdgeSide(x2, y2, x0, y0, x1, y1) < 0) {
    // Swapping two corners reverses the winding but leaves the triangle the same.
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  Shape(std::min({x0, x1, x2}), std::min({y0, y1, y2}), std::max({x0, x1, x2}), std::max({y0, y1, y2}), color,
        [=](double px, double py) {
          // The smallest side value belongs to the edge that limits the point most; negating it
          // makes the inside negative, as ShapeWith expects.
          return -std::min({EdgeSide(px, py, x0, y0, x1, y1), EdgeSide(px, py, x1, y1, x2, y2),
                            EdgeSide(px, py, x2, y2, x0, y0)});
        });
}

std::vector<std::uint32_t> SkinCanvas::Pixels() const {
  std::vector<std::uint32_t> out(pixels.size());
  // Clamping comes before rounding so that no channel can spill into its neighbour's bits; 0.5
  // becomes 128.
  const auto byte = [](double v) { return static_cast<std::uint32_t>(std::lround(Clamp01(v) * 255)); };
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    const Color& c = pixels[i];
    out[i] = byte(c.a) << 24 | byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
  }
  return out;
}

void SkinCanvas::Cover(std::int32_t x0, std::int32_t y0, std::int32_t w, std::int32_t h,
                       const std::vector<std::uint8_t>& coverage, Color color) {
  for (std::int32_t y = 0; y < h; ++y) {
    for (std::int32_t x = 0; x < w; ++x) {
      const std::int32_t px = x0 + x, py = y0 + y;
      // Skipped pixels still count in the mask's own index, so a mask hanging over the left edge
      // stays aligned. The mask must hold w × h entries.
      if (px < 0 || py < 0 || px >= width || py >= height) continue;
      const std::uint8_t cover = coverage[std::size_t(y) * std::size_t(w) + std::size_t(x)];
      if (cover != 0) Blend(px, py, color, cover / 255.0);
    }
  }
}
