#pragma once

#include <cstdint>

#include "product/pellary/YFilterCascade.h"

// A band filter's cascades, one per channel (or one shared), two kept inside the list. Cascades
// that a build no longer uses stay built beyond the count, with their storage, so the next build
// that needs them again redesigns them without allocating.
class YFilterCascadeList {
 public:
  std::int32_t GetCount() const { return count; }
  // Cascades built, in use or kept for reuse.
  std::int32_t GetConstructedCount() const { return cascades.GetCount(); }
  std::int32_t GetCapacity() const { return cascades.GetCapacity(); }
  // Whether the first n cascades are built, in use or kept, each with room for sections: a build
  // of n cascades of that many sections then allocates nothing.
  bool HoldsSections(std::int32_t n, std::int32_t sections) const {
    if (n > cascades.GetCount()) return false;
    for (std::int32_t k = 0; k < n; ++k) {
      if (cascades.GetItems()[k].GetSectionCapacity() < sections) return false;
    }
    return true;
  }
  YFilterCascade& operator[](std::int32_t index) { return cascades[CheckedIndex(index)]; }
  const YFilterCascade& operator[](std::int32_t index) const { return cascades[CheckedIndex(index)]; }
  YFilterCascade* begin() { return cascades.GetItems(); }
  YFilterCascade* end() { return cascades.GetItems() + count; }
  const YFilterCascade* begin() const { return cascades.GetItems(); }
  const YFilterCascade* end() const { return cascades.GetItems() + count; }

  // n cascades in use; the added ones are empty, whether new or kept from an earlier build. The
  // capacity is n up to 2, else the smallest power of two not below n.
  void SetCount(std::int32_t n);
  // Nothing when n exceeds the count. Otherwise the cascades from n on leave the list, destroyed
  // with their storage, or kept for reuse with keepElements.
  void Truncate(std::int32_t n, bool keepElements);
  // No cascade in use; unless keepElements every cascade is destroyed, and with releaseStorage the
  // list's own block goes too (which destroys the cascades whatever keepElements says).
  void Clear(bool keepElements, bool releaseStorage);
  // A copy of the source's cascades in use, each with its kind, sections, count and weights; the
  // copies' sections start with fresh state.
  void Assign(const YFilterCascadeList& source);

 private:
  std::int32_t CheckedIndex(std::int32_t index) const {
    if (index < 0 || index >= count) ThrowIndexOutOfRange();
    return index;
  }

  YArray<YFilterCascade, 2> cascades;
  std::int32_t count = 0;
};
