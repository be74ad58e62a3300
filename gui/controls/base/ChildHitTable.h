#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/graphics/YPoint.h"
#include "foundation/graphics/YRect.h"

class YControl;

// A parent's children as the hit test walks them, in their order: the visible rectangle of each
// one that can be hit, in window pixels, in one compact array (four to a cache line, against two
// lines of each control), and beside it the control and what the walk asks of its flags. The
// control marks the table stale on every change to a child's place, visibility, enabling, order
// or membership; the next walk builds it again. GUI thread only, like the controls.
//
// Many children side by side (a row of columns, a grid) are cut into bands along the axis that
// separates them best: each band lists, in child order, the entries that reach into it, so a
// point reads only its band's rectangles. Children that all overlap keep the plain walk.
class ChildHitTable {
 public:
  // The child takes the mouse (enabled, accepting input, and its enabling follows the parent's);
  // the child is round, so a point in its rectangle still asks its circle.
  static constexpr std::uint8_t kTakesMouse = 0x01;
  static constexpr std::uint8_t kRound = 0x02;

  struct Entry {
    YControl* control;
    std::uint8_t bits;
  };

  ChildHitTable() = default;
  // The walk may read the one child's copy inside the table: it stays where it was sealed.
  ChildHitTable(const ChildHitTable&) = delete;
  ChildHitTable& operator=(const ChildHitTable&) = delete;

  void MarkStale() { stale = true; }
  bool IsStale() const { return stale; }
  void Rebuild() {
    rects.clear();
    entries.clear();
    bandStarts.clear();
    bandEntries.clear();
    count = 0;
    banded = false;
    stale = false;
  }
  void Add(const YRect& rect, YControl* control, std::uint8_t bits) {
    rects.push_back(rect);
    entries.push_back({control, bits});
  }
  // After the last Add: counts the entries, copies a lone one into the table, and builds the
  // bands when they pay.
  void Seal();
  std::size_t GetCount() const { return count; }
  Entry operator[](std::size_t index) const { return count == 1 ? Entry{oneControl, oneBits} : entries[index]; }

  // The first entry from `from` on whose rectangle holds the point; GetCount() for none.
  std::size_t Find(YPoint point, std::size_t from) const {
    if (banded) return FindInBand(point, from);
    const YRect* rect = rectData;
    for (std::size_t i = from; i < count; ++i)
      if (Holds(rect[i], point)) return i;
    return count;
  }

 private:
  static bool Holds(const YRect& rect, YPoint point) {
    return point.x >= rect.left && point.x <= rect.right && point.y >= rect.top && point.y <= rect.bottom;
  }
  // Inline: the mouse's route asks it at every level with many children.
  std::size_t FindInBand(YPoint point, std::size_t from) const {
    const std::int64_t along = alongX ? point.x : point.y;
    if (along < low || along > high) return count;
    const std::size_t band = std::size_t((along - low) >> bandShift);
    for (std::uint32_t k = bandStarts[band], end = bandStarts[band + 1]; k < end; ++k) {
      const std::size_t i = bandEntries[k];
      if (i >= from && Holds(rects[i], point)) return i;
    }
    return count;
  }

  // First what every walk reads, so a control the mouse's route passes loads one line of it; a
  // table of one child (most controls' in a deep tree) holds its copy there too, and the walk
  // reads nothing else.
  bool stale = true;
  bool banded = false;
  std::uint8_t oneBits = 0;
  std::size_t count = 0;
  const YRect* rectData = nullptr;
  YRect oneRect;
  YControl* oneControl = nullptr;
  std::vector<YRect> rects;
  std::vector<Entry> entries;
  // Band b holds bandEntries[bandStarts[b] .. bandStarts[b + 1]); empty for the plain walk.
  std::vector<std::uint32_t> bandStarts;
  std::vector<std::uint32_t> bandEntries;
  bool alongX = true;
  std::int64_t low = 0;
  std::int64_t high = -1;
  // Each band is 2^bandShift pixels wide.
  std::int32_t bandShift = 0;
};
