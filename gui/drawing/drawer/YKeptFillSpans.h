#pragma once

#include <cstdint>
#include <vector>

#include "foundation/graphics/YPoint.h"
#include "gui/drawing/drawer/YKeptTarget.h"

// What the software drawer's fill of a one-colour graph covered, kept by the painter of a graph
// that seldom changes: every row span (first pixel y × width + x, pixel count) in the fill's order,
// with what the fill depended on. A repaint of the same points, base and offset on a bitmap of the
// same size and clip blends the same spans, so its pixels are those of a new fill; anything else
// fills again. The painter owns it.
struct YKeptFillSpans {
  std::vector<YPointF> points;
  std::int32_t base = 0;
  YPoint offset;
  YKeptTarget target;
  bool valid = false;
  std::vector<std::uint32_t> starts;
  std::vector<std::int32_t> counts;

  void Clear() {
    valid = false;
    points.clear();
    starts.clear();
    counts.clear();
  }
};
