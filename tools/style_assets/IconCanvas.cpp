/*
 * Rasterises shapes into a square grid of 0 or 1 samples and averages them down to one byte per
 * pixel. Each shape hands Paint a bounding box and an inside test, both in drawing units, and
 * Paint alone writes the grid. Shapes take effect at once, so their order matters: one painted
 * while erase is set clears what lies under it, and a later one can fill it again. Coverage only
 * reads, so drawing may go on after it.
 */
#include "IconCanvas.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::int32_t kSamplesPerPixel = 4;
constexpr double kPi = 3.14159265358979323846;

// Projects the point onto the segment; clamping t to 0..1 measures from the nearer end beyond
// either tip, which gives Line its round ends. Here length is the squared length, and a
// zero-length segment keeps t at 0, so it paints as a disc.
double SegmentDistance(double px, double py, double x1, double y1, double x2, double y2) {
  const double dx = x2 - x1;
  const double dy = y2 - y1;
  const double length = dx * dx + dy * dy;
  double t = length > 0 ? ((px - x1) * dx + (py - y1) * dy) / length : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(px - (x1 + t * dx), py - (y1 + t * dy));
}

}  // namespace

// The header's member order matters, because grid is sized from samples. A size of 24 over 24
// units gives 0.25 units per sample and 96 samples a side.
IconCanvas::IconCanvas(std::int32_t size, double units)
    : size(size),
      unitsPerSample(units / (size * kSamplesPerPixel)),
      samples(size * kSamplesPerPixel),
      grid(static_cast<std::size_t>(samples * samples), 0) {}

template <class Inside>
void IconCanvas::Paint(double x0, double y0, double x1, double y1, Inside inside) {
  // The box only limits the work and the test decides, so one spare sample each side covers the
  // truncation. Clamping to the grid lets shapes overhang the canvas.
  const auto first = [this](double unit) { return std::max(0, static_cast<std::int32_t>(unit / unitsPerSample) - 1); };
  const auto last = [this](double unit) {
    return std::min(samples - 1, static_cast<std::int32_t>(unit / unitsPerSample) + 1);
  };
  for (std::int32_t sy = first(y0); sy <= last(y1); ++sy) {
    const double y = (sy + 0.5) * unitsPerSample;
    for (std::int32_t sx = first(x0); sx <= last(x1); ++sx) {
      const double x = (sx + 0.5) * unitsPerSample;
      // A sample is set, not added to, so overlapping shapes never count twice.
      if (inside(x, y)) grid[static_cast<std::size_t>(sy * samples + sx)] = erase ? 0 : 1;
    }
  }
}

void IconCanvas::Line(double x1, double y1, double x2, double y2, double width) {
  const double half = Width(width) / 2;
  Paint(std::min(x1, x2) - half, std::min(y1, y2) - half, std::max(x1, x2) + half, std::max(y1, y2) + half,
        [&](double x, double y) { return SegmentDistance(x, y, x1, y1, x2, y2) <= half; });
}

void IconCanvas::PolyLine(std::initializer_list<Point> points, double width) {
  const Point* previous = nullptr;
  for (const Point& point : points) {
    if (previous != nullptr) Line(previous->x, previous->y, point.x, point.y, width);
    previous = &point;
  }
}

// The last corner joins back to the first. Corners may run in either direction, since any nonzero
// winding counts as inside.
void IconCanvas::Polygon(std::initializer_list<Point> points) {
  std::vector<Point> corners(points);
  double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
  for (const Point& p : corners) {
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  Paint(x0, y0, x1, y1, [&](double x, double y) {
    std::int32_t winding = 0;
    for (std::size_t i = 0; i < corners.size(); ++i) {
      const Point& a = corners[i];
      const Point& b = corners[(i + 1) % corners.size()];
      const double side = (b.x - a.x) * (y - a.y) - (x - a.x) * (b.y - a.y);
      // Counts edges to the right of the sample, by direction. Each edge includes just one of its
      // end heights, so a corner shared by two edges isn't counted twice and level edges don't
      // count.
      if (a.y <= y && b.y > y && side > 0) ++winding;
      if (a.y > y && b.y <= y && side < 0) --winding;
    }
    return winding != 0;
  });
}

void IconCanvas::Disc(double cx, double cy, double r) {
  Paint(cx - r, cy - r, cx + r, cy + r, [&](double x, double y) { return std::hypot(x - cx, y - cy) <= r; });
}

void IconCanvas::Ring(double cx, double cy, double r, double width) {
  const double half = Width(width) / 2;
  // The band straddles r, half the width to each side; the hole closes once half reaches r.
  Paint(cx - r - half, cy - r - half, cx + r + half, cy + r + half,
        [&](double x, double y) { return std::abs(std::hypot(x - cx, y - cy) - r) <= half; });
}

void IconCanvas::Arc(double cx, double cy, double r, double from, double to, double width) {
  const double half = Width(width) / 2;
  const double start = from * kPi / 180;
  const double sweep = (to - from) * kPi / 180;
  Paint(cx - r - half, cy - r - half, cx + r + half, cy + r + half, [&](double x, double y) {
    if (std::abs(std::hypot(x - cx, y - cy) - r) > half) return false;
    // Measured from start and wrapped into one turn, so an arc may cross 0 degrees: from 300 to
    // 420, a sample at 10 becomes -290, then 70, within the sweep of 120. If to is below from,
    // only the end discs appear.
    double angle = std::atan2(y - cy, x - cx) - start;
    while (angle < 0) angle += 2 * kPi;
    while (angle >= 2 * kPi) angle -= 2 * kPi;
    return angle <= sweep;
  });
  // Round ends.
  Disc(cx + r * std::cos(start), cy + r * std::sin(start), half);
  Disc(cx + r * std::cos(start + sweep), cy + r * std::sin(start + sweep), half);
}

void IconCanvas::Box(double x0, double y0, double x1, double y1) {
  Paint(x0, y0, x1, y1, [&](double x, double y) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; });
}

void IconCanvas::Frame(double x0, double y0, double x1, double y1, double width) {
  const double w = Width(width);
  Paint(x0, y0, x1, y1, [&](double x, double y) {
    const bool inside = x >= x0 && x <= x1 && y >= y0 && y <= y1;
    // When w reaches half the box's width or height, no core is left and the whole box fills.
    const bool core = x > x0 + w && x < x1 - w && y > y0 + w && y < y1 - w;
    return inside && !core;
  });
}

void IconCanvas::RoundBox(double x0, double y0, double x1, double y1, double radius) {
  Paint(x0, y0, x1, y1, [&](double x, double y) {
    // Distance past the corner's centre, 0 along the straight middle. For a box 0 to 10 with
    // radius 3, x = 1 gives 2 and x = 5 gives 0.
    const double dx = std::max({x0 + radius - x, 0.0, x - (x1 - radius)});
    const double dy = std::max({y0 + radius - y, 0.0, y - (y1 - radius)});
    return x >= x0 && x <= x1 && y >= y0 && y <= y1 && dx * dx + dy * dy <= radius * radius;
  });
}

// Steps back by length from the tip to the middle of the base, then out by spread to each side, so
// the base is twice spread wide. Arrow(10, 10, 0, 4, 3) has corners (10, 10), (6, 13) and (6, 7).
void IconCanvas::Arrow(double x, double y, double angle, double length, double spread) {
  const double a = angle * kPi / 180;
  const double bx = x - length * std::cos(a);
  const double by = y - length * std::sin(a);
  const double nx = -std::sin(a) * spread;
  const double ny = std::cos(a) * spread;
  Polygon({{x, y}, {bx + nx, by + ny}, {bx - nx, by - ny}});
}

std::vector<std::uint8_t> IconCanvas::Coverage() const {
  std::vector<std::uint8_t> coverage(static_cast<std::size_t>(size * size), 0);
  for (std::int32_t py = 0; py < size; ++py)
    for (std::int32_t px = 0; px < size; ++px) {
      std::int32_t covered = 0;
      for (std::int32_t sy = 0; sy < kSamplesPerPixel; ++sy)
        for (std::int32_t sx = 0; sx < kSamplesPerPixel; ++sx)
          covered += grid[static_cast<std::size_t>((py * kSamplesPerPixel + sy) * samples + px * kSamplesPerPixel + sx)];
      // Adding half the divisor rounds to nearest: 16 samples give 255, 8 give 128 and 1 gives 16.
      coverage[static_cast<std::size_t>(py * size + px)] =
          static_cast<std::uint8_t>((covered * 255 + kSamplesPerPixel * kSamplesPerPixel / 2) /
                                    (kSamplesPerPixel * kSamplesPerPixel));
    }
  return coverage;
}
