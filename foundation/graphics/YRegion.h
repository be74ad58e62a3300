#pragma once

#include <array>
#include <cstdint>

#include "foundation/graphics/YRect.h"

// An area made of a few rectangles (inclusive corners), each painted on its own: two small spots
// far apart cost their own pixels, not the box around both. A rectangle that overlaps or touches
// another, or lies so near it that their box wastes at most an eighth of the two, merges with it
// into their box; past the limit, the newest one merges with the one their box wastes least with.
class YRegion {
 public:
  static constexpr std::int32_t kLimit = 8;

  // False when the rectangle is empty or one of its rectangles holds it already: nothing changed.
  bool Add(const YRect& rect) {
    if (rect.IsEmpty() || Contains(rect)) return false;
    Merge(rect);
    return true;
  }
  void Clear() { count = 0; }
  bool IsEmpty() const { return count == 0; }
  std::int32_t GetCount() const { return count; }
  const YRect& operator[](std::int32_t index) const { return rects[std::size_t(index)]; }
  const YRect* begin() const { return rects.data(); }
  const YRect* end() const { return rects.data() + count; }
  // The box around all of it; empty when the region is.
  YRect GetBounds() const;
  // Whether one of its rectangles holds the rectangle whole.
  bool Contains(const YRect& rect) const {
    for (const YRect& each : *this)
      if (rect.left >= each.left && rect.top >= each.top && rect.right <= each.right && rect.bottom <= each.bottom)
        return true;
    return false;
  }
  // The part inside the rectangle.
  YRegion Clipped(const YRect& rect) const;
  std::int64_t GetArea() const;

  // The box around both rectangles.
  static YRect Box(const YRect& a, const YRect& b) {
    return {a.left < b.left ? a.left : b.left, a.top < b.top ? a.top : b.top, a.right > b.right ? a.right : b.right,
            a.bottom > b.bottom ? a.bottom : b.bottom};
  }
  // Whether two rectangles merge into their box: they overlap, share an edge, or lie so close that
  // their box wastes at most an eighth of what they cover (controls side by side with a small gap),
  // where one pass over the box costs less than two.
  static bool Meet(const YRect& a, const YRect& b) {
    if (a.left <= b.right + 1 && b.left <= a.right + 1 && a.top <= b.bottom + 1 && b.top <= a.bottom + 1) return true;
    // Side by side in one row (or column), the rule needs no areas: the gap may be an eighth of
    // their two widths (heights). Controls in a row invalidate one after another.
    if (a.top == b.top && a.bottom == b.bottom) return Gap(a.left, a.right, b.left, b.right) <= Spans(a.left, a.right, b.left, b.right) >> 3;
    if (a.left == b.left && a.right == b.right) return Gap(a.top, a.bottom, b.top, b.bottom) <= Spans(a.top, a.bottom, b.top, b.bottom) >> 3;
    const std::int64_t covered = Area(a) + Area(b);
    return Area(Box(a, b)) - covered <= covered >> 3;
  }

 private:
  // The gap between two spans that do not meet, and their two lengths.
  static std::int64_t Gap(std::int32_t aLow, std::int32_t aHigh, std::int32_t bLow, std::int32_t bHigh) {
    return aHigh < bLow ? std::int64_t(bLow) - aHigh - 1 : std::int64_t(aLow) - bHigh - 1;
  }
  static std::int64_t Spans(std::int32_t aLow, std::int32_t aHigh, std::int32_t bLow, std::int32_t bHigh) {
    return std::int64_t(aHigh) - aLow + 1 + (std::int64_t(bHigh) - bLow + 1);
  }
  // A region's rectangles are never empty, nor their boxes.
  static std::int64_t Area(const YRect& r) {
    return std::int64_t(r.right - r.left + 1) * std::int64_t(r.bottom - r.top + 1);
  }
  void Merge(const YRect& rect);
  void MergeWithNewest();
  void RemoveAt(std::int32_t index);

  std::array<YRect, kLimit + 1> rects{};
  std::int32_t count = 0;
};
