#pragma once

#include <algorithm>

#include "foundation/graphics/YRect.h"

// Rectangle arithmetic of invalidation and painting (inclusive edges).
namespace paint_rects {

constexpr YRect kEmpty{0, 0, -1, -1};

// The smallest rectangle holding both; an empty one gives way to the other.
inline YRect Union(const YRect& a, const YRect& b) {
  if (a.IsEmpty()) return b;
  if (b.IsEmpty()) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

inline YRect Intersect(const YRect& a, const YRect& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

// All four comparisons inclusive: an empty inner rectangle whose corners lie inside counts as inside.
inline bool Contains(const YRect& outer, const YRect& inner) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

inline YRect Moved(const YRect& rect, std::int32_t dx, std::int32_t dy) {
  return {rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
}

}  // namespace paint_rects
