#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "foundation/containers/YRelocatable.h"

// The merge passes keep their scratch items on the stack while they need fewer bytes than this.
inline constexpr std::size_t kStableSortStackBytes = 204800;

// Doubles closer than 1e-10 compare equal, so they keep their order in a stable sort.
inline std::int32_t CompareDoubles(double left, double right) {
  if (left - right > 1e-10) return 1;
  return right - left > 1e-10 ? -1 : 0;
}

namespace stable_sort_detail {

template <typename T>
void MoveItem(T* target, const T* source) {
  std::memcpy(static_cast<void*>(target), static_cast<const void*>(source), sizeof(T));
  RepointMovedItems(target, 1);
}

// Merges [begin, middle) and [middle, end) of source into the same places of target. The left
// item goes first unless it compares greater, so equal items keep their order.
template <typename T, typename Compare>
void MergeRuns(const T* source, T* target, std::int64_t begin, std::int64_t middle, std::int64_t end,
               Compare& compare) {
  std::int64_t left = begin;
  std::int64_t right = middle;
  std::int64_t out = begin;
  while (left < middle && right < end) {
    if (compare(source[left], source[right]) > 0) {
      MoveItem(target + out++, source + right++);
    } else {
      MoveItem(target + out++, source + left++);
    }
  }
  while (left < middle) MoveItem(target + out++, source + left++);
  while (right < end) MoveItem(target + out++, source + right++);
}

}  // namespace stable_sort_detail

// Bottom-up merge sort through scratch room the caller provides (count items): for code that may
// not take its scratch from the stack or the heap at the time of the sort. compare(a, b) > 0 puts
// b before a; compare must not throw.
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
    std::memcpy(static_cast<void*>(items), static_cast<const void*>(source),
                sizeof(T) * static_cast<std::size_t>(count));
    RepointMovedItems(items, count);
  }
}

// The same sort of count relocatable items with its own scratch buffer, which comes from Heap only
// when the stack would need 204800 bytes or more.
template <typename T, typename Heap, typename Compare>
void StableSortItems(T* items, std::int32_t count, Compare compare) {
  if (count < 2) return;
  static_assert(alignof(T) <= 16, "stack scratch is 16-byte aligned");
  const std::size_t bytes = sizeof(T) * static_cast<std::size_t>(count);
  const bool onStack = bytes < kStableSortStackBytes;
  void* block = onStack ? __builtin_alloca(bytes) : Heap::Resize(nullptr, 0, bytes);
  StableSortWithScratch(items, count, static_cast<T*>(block), compare);
  if (!onStack) Heap::Free(block);
}
