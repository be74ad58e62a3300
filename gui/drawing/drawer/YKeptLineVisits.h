#pragma once

#include <cstdint>
#include <vector>

#include "foundation/graphics/YPoint.h"
#include "gui/drawing/drawer/YKeptTarget.h"

// What the software drawer's walk of a double-position polyline reached, kept by the painter of a
// line that seldom changes: every visit's pixel (y × width + x) and coverage in the walk's order,
// with what the walk depended on. A repaint of the same points on a bitmap of the same size and
// clip blends the same visits in the same order, so its pixels are those of a new walk; anything
// else walks again. The painter owns it.
struct YKeptLineVisits {
  std::vector<YPointF> points;  // moved by the offset
  YPointF end;                  // where the line position stays after it
  YKeptTarget target;
  bool valid = false;
  std::vector<std::uint32_t> pixels;
  std::vector<std::uint8_t> coverages;

  void Clear() {
    valid = false;
    points.clear();
    pixels.clear();
    coverages.clear();
  }
};
