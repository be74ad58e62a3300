#include "gui/controls/base/ChildHitTable.h"

#include <algorithm>
#include <limits>

namespace {

// Below this many children the plain walk is as quick as finding the band.
constexpr std::size_t kBandedFrom = 16;
// Children reaching into more bands than this on average overlap too much for bands to pay.
constexpr std::uint64_t kMostBandsPerEntry = 3;

struct Span {
  std::int64_t low;
  std::int64_t high;
};

Span Along(const YRect& rect, bool alongX) {
  return alongX ? Span{rect.left, rect.right} : Span{rect.top, rect.bottom};
}

}  // namespace

void ChildHitTable::Seal() {
  bandStarts.clear();
  bandEntries.clear();
  banded = false;
  count = rects.size();
  rectData = rects.data();
  if (count == 1) {
    oneRect = rects[0];
    oneControl = entries[0].control;
    oneBits = entries[0].bits;
    rectData = &oneRect;
  }
  if (count < kBandedFrom || count > std::numeric_limits<std::uint32_t>::max()) return;
  YRect bounds{std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::max(),
               std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::min()};
  for (const YRect& rect : rects) {
    if (rect.IsEmpty()) continue;
    bounds = {std::min(bounds.left, rect.left), std::min(bounds.top, rect.top), std::max(bounds.right, rect.right),
              std::max(bounds.bottom, rect.bottom)};
  }
  if (bounds.IsEmpty()) return;
  const auto widthOfBands = [&](bool x) {
    const Span extent = Along(bounds, x);
    const std::int64_t length = extent.high - extent.low + 1;
    return (length + std::int64_t(count) - 1) / std::int64_t(count);
  };
  const auto references = [&](bool x) {
    const std::int64_t origin = Along(bounds, x).low;
    const std::int64_t width = widthOfBands(x);
    std::uint64_t total = 0;
    for (const YRect& rect : rects) {
      if (rect.IsEmpty()) continue;
      const Span span = Along(rect, x);
      total += std::uint64_t((span.high - origin) / width - (span.low - origin) / width + 1);
    }
    return total;
  };
  const std::uint64_t acrossX = references(true);
  const std::uint64_t acrossY = references(false);
  alongX = acrossX <= acrossY;
  if (std::min(acrossX, acrossY) > kMostBandsPerEntry * count) return;
  const Span extent = Along(bounds, alongX);
  low = extent.low;
  high = extent.high;
  // A power of two, so that finding a point's band is a shift, not a division.
  bandShift = 0;
  while ((std::int64_t(1) << bandShift) < widthOfBands(alongX)) ++bandShift;
  const std::size_t bands = std::size_t(((high - low) >> bandShift) + 1);
  // Counted into each band's slot and summed, each slot holds its band's end; filling from the
  // last entry back leaves it at the band's start with the entries in child order.
  bandStarts.assign(bands + 1, 0);
  for (const YRect& rect : rects) {
    if (rect.IsEmpty()) continue;
    const Span span = Along(rect, alongX);
    for (std::int64_t b = (span.low - low) >> bandShift, last = (span.high - low) >> bandShift; b <= last; ++b)
      ++bandStarts[std::size_t(b)];
  }
  for (std::size_t b = 1; b <= bands; ++b) bandStarts[b] += bandStarts[b - 1];
  bandEntries.resize(bandStarts[bands]);
  for (std::size_t i = count; i-- > 0;) {
    const YRect& rect = rects[i];
    if (rect.IsEmpty()) continue;
    const Span span = Along(rect, alongX);
    for (std::int64_t b = (span.low - low) >> bandShift, last = (span.high - low) >> bandShift; b <= last; ++b)
      bandEntries[--bandStarts[std::size_t(b)]] = std::uint32_t(i);
  }
  banded = true;
}
