#include "foundation/graphics/YRegion.h"

#include <algorithm>
#include <limits>

namespace {

YRect Box(const YRect& a, const YRect& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

std::int64_t Area(const YRect& r) {
  return r.IsEmpty() ? 0 : std::int64_t(r.right - r.left + 1) * std::int64_t(r.bottom - r.top + 1);
}

// Overlapping or sharing an edge: their box is no larger than the two.
bool Meet(const YRect& a, const YRect& b) {
  return a.left <= b.right + 1 && b.left <= a.right + 1 && a.top <= b.bottom + 1 && b.top <= a.bottom + 1;
}

bool Holds(const YRect& outer, const YRect& inner) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

}  // namespace

void YRegion::RemoveAt(std::int32_t index) {
  for (std::int32_t i = index; i + 1 < count; ++i) rects[std::size_t(i)] = rects[std::size_t(i + 1)];
  --count;
}

void YRegion::Add(const YRect& rect) {
  if (rect.IsEmpty() || Contains(rect)) return;
  YRect grown = rect;
  // A merged box may reach others: merge until it meets none.
  for (bool merged = true; merged;) {
    merged = false;
    for (std::int32_t i = 0; i < count; ++i) {
      if (!Meet(grown, rects[std::size_t(i)])) continue;
      grown = Box(grown, rects[std::size_t(i)]);
      RemoveAt(i);
      merged = true;
      break;
    }
  }
  rects[std::size_t(count++)] = grown;
  if (count > kLimit) MergeClosestPair();
}

void YRegion::MergeClosestPair() {
  std::int32_t first = 0, second = 1;
  std::int64_t least = std::numeric_limits<std::int64_t>::max();
  for (std::int32_t i = 0; i < count; ++i) {
    for (std::int32_t j = i + 1; j < count; ++j) {
      const YRect& a = rects[std::size_t(i)];
      const YRect& b = rects[std::size_t(j)];
      const std::int64_t waste = Area(Box(a, b)) - Area(a) - Area(b);
      if (waste < least) least = waste, first = i, second = j;
    }
  }
  const YRect box = Box(rects[std::size_t(first)], rects[std::size_t(second)]);
  RemoveAt(second);
  RemoveAt(first);
  // The box may now meet others; adding it again merges them.
  Add(box);
}

YRect YRegion::GetBounds() const {
  if (count == 0) return {};
  YRect all = rects[0];
  for (std::int32_t i = 1; i < count; ++i) all = Box(all, rects[std::size_t(i)]);
  return all;
}

bool YRegion::Contains(const YRect& rect) const {
  return std::any_of(begin(), end(), [&](const YRect& each) { return Holds(each, rect); });
}

YRegion YRegion::Clipped(const YRect& rect) const {
  YRegion inside;
  for (const YRect& each : *this) {
    const YRect cut{std::max(each.left, rect.left), std::max(each.top, rect.top), std::min(each.right, rect.right),
                    std::min(each.bottom, rect.bottom)};
    if (!cut.IsEmpty()) inside.rects[std::size_t(inside.count++)] = cut;
  }
  return inside;
}

std::int64_t YRegion::GetArea() const {
  std::int64_t total = 0;
  for (const YRect& each : *this) total += Area(each);
  return total;
}
