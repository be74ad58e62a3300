#include "gui/controls/base/RecordedAreas.h"

namespace {

// Out of line: the run's edges stay four scalars in the loop, not a vector rebuilt each record.
[[gnu::noinline]] void AddRun(YRegion& region, std::int32_t left, std::int32_t top, std::int32_t right,
                              std::int32_t bottom) {
  region.Add({left, top, right, bottom});
}

}  // namespace

void RecordedAreas::MergeInto(YRegion& region) const {
  if (count == 0) return;
  const YRect& first = count > 1 ? closed[0] : last;
  std::int32_t left = first.left, top = first.top, right = first.right, bottom = first.bottom;
  for (std::int32_t i = 1; i < count; ++i) {
    const YRect& next = i < count - 1 ? closed[std::size_t(i)] : last;
    // Meet's rule for a row alone first, the common case.
    if (ContinuesRow({left, top, right, bottom}, next)) {
      right = next.right;
      continue;
    }
    if (YRegion::Meet({left, top, right, bottom}, next)) {
      left = next.left < left ? next.left : left;
      top = next.top < top ? next.top : top;
      right = next.right > right ? next.right : right;
      bottom = next.bottom > bottom ? next.bottom : bottom;
      continue;
    }
    AddRun(region, left, top, right, bottom);
    left = next.left, top = next.top, right = next.right, bottom = next.bottom;
  }
  AddRun(region, left, top, right, bottom);
}
