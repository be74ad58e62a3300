#pragma once

#include <cstdint>

#include "foundation/containers/YAlignedArray.h"

// A list of small double arrays, two values kept inside each array: the band filters' gain tables,
// one per filter with one value per channel. The list itself lives on the heap, so two lists swap
// without allocating. Assign (and copying)
// gives a deep copy of every array's values.
class YValueArrayList : public YArray<YAlignedArray<double, 2>, 0> {
 public:
  using YArray::SetCount;

  // n arrays of elementCount values each: added arrays start at zeros, dropped ones are released.
  // Arrays that keep their length keep their values, so a rebuild of the same layout carries the
  // filters' gains on and allocates nothing.
  void SetCount(std::int32_t n, std::int32_t elementCount) {
    SetCount(n);
    for (YAlignedArray<double, 2>& values : *this) values.SetCount(elementCount);
  }
};
