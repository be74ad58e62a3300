#pragma once

#include <cstdint>

// Positions in a list kept in ascending order. compareAt(i) is the sign of comparing entry i with
// the key: negative when the entry sorts below it.

// Bisection over first..last for the position a new key takes: before the first entry that is not
// below it, behind the last entry that is not above it; between those, at an equal entry the
// bisection meets, else at the upper of the two neighbours it ends on (the lower one without
// takeUpper). -1 when last < first.
template <typename CompareAt>
std::int32_t FindSortedInsertPosition(std::int32_t first, std::int32_t last, CompareAt compareAt,
                                      bool takeUpper = true) {
  if (last < first) return -1;
  if (last == first || compareAt(first) >= 0) return first;
  if (compareAt(last) <= 0) return last;
  // Invariant: entry first sorts below the key, entry last above it.
  while (last - first > 1) {
    const std::int32_t middle = first + (last - first) / 2;
    const std::int32_t sign = compareAt(middle);
    if (sign == 0) return middle;
    if (sign < 0) {
      first = middle;
    } else {
      last = middle;
    }
  }
  return takeUpper ? last : first;
}

// Where an insert puts the key among count entries: short lists are scanned for the first entry
// not below the key (so the key goes before its equals); longer ones append when the last entry is
// not above the key, else bisect.
template <typename CompareAt>
std::int32_t SortedInsertPosition(std::int32_t count, CompareAt compareAt) {
  if (count <= 7) {
    for (std::int32_t i = 0; i < count; ++i) {
      if (compareAt(i) >= 0) return i;
    }
    return count;
  }
  if (compareAt(count - 1) <= 0) return count;
  return FindSortedInsertPosition(0, count - 1, compareAt);
}

// The index of an entry equal to the key (one of them when several are), or -1.
template <typename CompareAt>
std::int32_t FindSorted(std::int32_t count, CompareAt compareAt) {
  std::int32_t first = 0;
  std::int32_t last = count - 1;
  while (first <= last) {
    const std::int32_t probe = first + (last - first) / 2;
    const std::int32_t sign = compareAt(probe);
    if (sign == 0) return probe;
    if (sign < 0) {
      first = probe + 1;
    } else {
      last = probe - 1;
    }
  }
  return -1;
}
