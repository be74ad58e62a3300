#include "foundation/graphics/YRegion.h"

#include <algorithm>
#include <limits>

void YRegion::RemoveAt(std::int32_t index) {
  for (std::int32_t i = index; i + 1 < count; ++i) rects[std::size_t(i)] = rects[std::size_t(i + 1)];
  --count;
}

void YRegion::Merge(const YRect& rect) {
  // An invalidation storm grows one box: the loop below would merge it and keep nothing else.
  if (count == 1 && Meet(rect, rects[0])) {
    rects[0] = Box(rect, rects[0]);
    return;
  }
  YRect grown = rect;
  // A merged box may reach others: pass again until it meets none. Each pass keeps the rest in order.
  for (bool merged = true; merged;) {
    merged = false;
    std::int32_t kept = 0;
    for (std::int32_t i = 0; i < count; ++i) {
      const YRect& each = rects[std::size_t(i)];
      if (Meet(grown, each)) {
        grown = Box(grown, each);
        merged = true;
      } else {
        rects[std::size_t(kept++)] = each;
      }
    }
    count = kept;
  }
  rects[std::size_t(count++)] = grown;
  if (count > kLimit) MergeWithNewest();
}

void YRegion::MergeWithNewest() {
  // The rectangles before the newest one were already kept apart, so only the newest one's
  // partners are weighed: a pass over the limit's rectangles, not over all their pairs, as an
  // invalidation storm adds one past the limit each time.
  const std::int32_t newest = count - 1;
  const YRect& added = rects[std::size_t(newest)];
  const std::int64_t addedArea = Area(added);
  std::int32_t partner = 0;
  std::int64_t least = std::numeric_limits<std::int64_t>::max();
  for (std::int32_t i = 0; i < newest; ++i) {
    const YRect& each = rects[std::size_t(i)];
    const std::int64_t waste = Area(Box(added, each)) - addedArea - Area(each);
    if (waste < least) least = waste, partner = i;
  }
  const YRect box = Box(added, rects[std::size_t(partner)]);
  RemoveAt(newest);
  RemoveAt(partner);
  // The box may now meet others; adding it again merges them.
  Add(box);
}

YRect YRegion::GetBounds() const {
  if (count == 0) return {};
  YRect all = rects[0];
  for (std::int32_t i = 1; i < count; ++i) all = Box(all, rects[std::size_t(i)]);
  return all;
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
