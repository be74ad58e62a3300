#pragma once

#include <array>
#include <cstdint>
#include <cstring>

#include "foundation/graphics/YRect.h"
#include "foundation/graphics/YRegion.h"

// Rectangles written down one by one and merged into a region later in one pass: an invalidation
// only stores its area, and the region arithmetic runs once for all of them.
class RecordedAreas {
 public:
  static constexpr std::int32_t kCapacity = 128;

  bool IsEmpty() const { return count == 0; }
  bool IsFull() const { return count == kCapacity; }
  // The caller merges a full record first.
  void Add(const YRect& rect) {
    if (count != 0) closed[std::size_t(count - 1)] = last;
    ++count;
    last = rect;
    rowGap = (std::uint32_t(rect.right) - std::uint32_t(rect.left) + 2u) >> 3;
  }
  // Grows the last record to hold the rectangle when it continues that record's row as MergeInto
  // merges it (controls in a row invalidate one after another), so the record takes no slot and
  // no merge; false when it does not. The gap is checked against rowGap, a rule no wider than
  // ContinuesRow's and kept since the record was added, so the check is a subtraction; the last
  // record is kept apart, so it is read without an index (with none, it is empty and matches no
  // rectangle's rows).
  bool ExtendRow(const YRect& rect) {
    // A rectangle that starts left of the last one's right edge wraps the unsigned difference
    // past any gap: both lie in one window, far narrower than 2^31 pixels.
    if (rect.top != last.top || rect.bottom != last.bottom ||
        std::uint32_t(rect.left) - std::uint32_t(last.right) - 1u > rowGap)
      return false;
    last.right = rect.right;
    return true;
  }
  // Grows the last record to hold the rectangle too: for a full record that cannot be merged yet.
  void Widen(const YRect& rect) { last = YRegion::Box(last, rect); }
  void Clear() {
    count = 0;
    last = kNone;
  }
  // Adds every rectangle to the region. Neighbours invalidate one after another, so a run of
  // records that meet (YRegion::Meet) grows one box, and only the boxes reach the region.
  void MergeInto(YRegion& region) const;

  bool operator==(const RecordedAreas& other) const {
    return count == other.count &&
           std::memcmp(closed.data(), other.closed.data(), sizeof(YRect) * std::size_t(count > 0 ? count - 1 : 0)) == 0 &&
           (count == 0 || std::memcmp(&last, &other.last, sizeof(YRect)) == 0);
  }

 private:
  // Whether b lies further along a's row (the same top and bottom, right of it) within the gap
  // YRegion::Meet allows there: an eighth of the two widths. Then their box ends at b's right.
  static bool ContinuesRow(const YRect& a, const YRect& b) {
    return b.top == a.top && b.bottom == a.bottom && b.left > a.right &&
           std::int64_t(b.left) - a.right - 1 <= (std::int64_t(a.right) - a.left + 1 + (std::int64_t(b.right) - b.left + 1)) >> 3;
  }

  static constexpr YRect kNone{0, 0, -1, -1};
  // Every record but the last, then the last.
  std::array<YRect, kCapacity - 1> closed;
  YRect last = kNone;
  std::int32_t count = 0;
  // The gap ExtendRow allows after the last record: ContinuesRow's eighth of the two widths with
  // the record's width when added (it only grows) and the narrowest rectangle after it.
  std::uint32_t rowGap = 0;
};
