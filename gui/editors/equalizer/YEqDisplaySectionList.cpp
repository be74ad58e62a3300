/*
 * Keeps the live count apart from the vector's size: a cut only lowers the count, so old designs
 * stay behind it and growth overwrites them with cleared entries.
 */
#include "gui/editors/equalizer/YEqDisplaySectionList.h"

#include <algorithm>

void YEqDisplaySectionList::Resize(std::int32_t newCount, bool shrink) {
  newCount = std::max(newCount, 0);
  if (newCount > count) {
    const auto size = static_cast<std::size_t>(newCount);
    if (entries.size() < size) entries.resize(size);
    std::fill(entries.begin() + count, entries.begin() + newCount, YEqDisplaySection());
    count = newCount;
  } else if (shrink) {
    Truncate(newCount);
  }
}

void YEqDisplaySectionList::Truncate(std::int32_t newCount) {
  if (newCount > count) return;
  count = std::max(newCount, 0);
}
