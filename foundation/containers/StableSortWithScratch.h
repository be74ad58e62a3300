#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "foundation/containers/StableSort.h"

// The bottom-up merge sort of StableSortItems through scratch room the caller provides (count
// items): for code that may not take its scratch from the stack or the heap at the time of the
// sort. compare(a, b) > 0 puts b before a; compare must not throw.
template <typename T, typename Compare>
void StableSortWithScratch(T* items, std::int32_t count, T* scratch, Compare compare) {
  if (count < 2) return;
  T* source = items;
  T* target = scratch;
  for (std::int64_t width = 1; width < count; width *= 2) {
    for (std::int64_t begin = 0; begin < count; begin += 2 * width) {
      const std::int64_t middle = std::min<std::int64_t>(begin + width, count);
      const std::int64_t end = std::min<std::int64_t>(begin + 2 * width, count);
      stable_sort_detail::MergeRuns(source, target, begin, middle, end, compare);
    }
    std::swap(source, target);
  }
  if (source != items) {
    std::memcpy(static_cast<void*>(items), static_cast<const void*>(source), sizeof(T) * static_cast<std::size_t>(count));
    RepointMovedItems(items, count);
  }
}
