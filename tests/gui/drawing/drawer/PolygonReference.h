#pragma once

#include <cstdint>
#include <vector>

#include "foundation/graphics/YPoint.h"

// A brute-force rasteriser to hold the scanline filler against: the exact non-zero winding number
// of each pixel's point (x, y), with points on the outline counted as inside. Exact for any int32
// vertices: every product is formed in 128 bits.
namespace PolygonReference {

using Wide = __int128;

inline Wide Cross(YPoint a, YPoint b, std::int64_t px, std::int64_t py) {
  return Wide{std::int64_t{b.x} - a.x} * (py - a.y) - Wide{px - a.x} * (std::int64_t{b.y} - a.y);
}

inline bool OnSegment(YPoint a, YPoint b, std::int64_t px, std::int64_t py) {
  if (Cross(a, b, px, py) != 0) return false;
  return px >= std::min(a.x, b.x) && px <= std::max(a.x, b.x) && py >= std::min(a.y, b.y) && py <= std::max(a.y, b.y);
}

inline bool Covers(const std::vector<YPoint>& outline, std::int64_t px, std::int64_t py) {
  if (outline.empty()) return false;
  std::int32_t winding = 0;
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const YPoint a = outline[i];
    const YPoint b = outline[(i + 1) % outline.size()];
    if (OnSegment(a, b, px, py)) return true;
    if (a.y <= py) {
      if (b.y > py && Cross(a, b, px, py) > 0) ++winding;
    } else if (b.y <= py && Cross(a, b, px, py) < 0) {
      --winding;
    }
  }
  return winding != 0;
}

// The x of each non-horizontal side at row y, as numerator / denominator (denominator > 0).
struct Crossing {
  Wide numerator;
  Wide denominator;
  double Value() const { return static_cast<double>(numerator) / static_cast<double>(denominator); }
};

inline std::vector<Crossing> Crossings(const std::vector<YPoint>& outline, std::int64_t y) {
  std::vector<Crossing> crossings;
  for (std::size_t i = 0; i < outline.size(); ++i) {
    YPoint a = outline[i];
    YPoint b = outline[(i + 1) % outline.size()];
    if (a.y == b.y) continue;
    if (a.y > b.y) std::swap(a, b);
    if (y < a.y || y > b.y) continue;
    const Wide height = Wide{b.y} - a.y;
    crossings.push_back({Wide{a.x} * height + (Wide{b.x} - a.x) * (y - a.y), height});
  }
  return crossings;
}

// Rows where the filler's whole-pixel rules may part from the exact area: a vertex lies on them,
// or two sides cross them less than a pixel apart (a sliver, or sides that intersect nearby).
inline bool IsSliverRow(const std::vector<YPoint>& outline, std::int64_t y) {
  for (const YPoint& p : outline) {
    if (p.y == y) return true;
  }
  const std::vector<Crossing> crossings = Crossings(outline, y);
  for (std::size_t i = 0; i < crossings.size(); ++i) {
    for (std::size_t j = i + 1; j < crossings.size(); ++j) {
      // |xi - xj| < 1, exactly.
      const Wide difference =
          crossings[i].numerator * crossings[j].denominator - crossings[j].numerator * crossings[i].denominator;
      const Wide scale = crossings[i].denominator * crossings[j].denominator;
      if ((difference < 0 ? -difference : difference) < scale) return true;
    }
  }
  return false;
}

}  // namespace PolygonReference
