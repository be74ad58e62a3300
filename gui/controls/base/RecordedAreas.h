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
  void Add(const YRect& rect) { rects[std::size_t(count++)] = rect; }
  // Grows the last record to hold the rectangle too: for a full record that cannot be merged yet.
  void Widen(const YRect& rect) {
    YRect& last = rects[std::size_t(count - 1)];
    last = YRegion::Box(last, rect);
  }
  void Clear() { count = 0; }
  // Adds every rectangle to the region. Neighbours invalidate one after another, so a run of
  // records that meet (YRegion::Meet) grows one box, and only the boxes reach the region.
  void MergeInto(YRegion& region) const;

  bool operator==(const RecordedAreas& other) const {
    return count == other.count && std::memcmp(rects.data(), other.rects.data(), sizeof(YRect) * std::size_t(count)) == 0;
  }

 private:
  std::array<YRect, kCapacity> rects;
  std::int32_t count = 0;
};
