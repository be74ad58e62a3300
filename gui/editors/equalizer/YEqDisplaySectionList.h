#pragma once

#include <cstdint>
#include <vector>

#include "gui/editors/equalizer/YEqDisplaySection.h"

// The response view's display sections. Entries are kept when the list is cut, so a view that
// designs the same bands again allocates nothing; growth to a larger size happens in one step.
class YEqDisplaySectionList {
 public:
  // Grows to count entries by appending cleared ones; with shrink, a longer list is cut to count.
  void Resize(std::int32_t count, bool shrink);
  // Cuts the list to max(count, 0) entries; no effect when count is larger than the list.
  void Truncate(std::int32_t count);

  std::int32_t GetCount() const { return count; }
  YEqDisplaySection& operator[](std::int32_t index) { return entries[static_cast<std::size_t>(index)]; }
  const YEqDisplaySection& operator[](std::int32_t index) const { return entries[static_cast<std::size_t>(index)]; }
  std::size_t GetCapacity() const { return entries.capacity(); }
  void Swap(YEqDisplaySectionList& other) {
    entries.swap(other.entries);
    std::swap(count, other.count);
  }

 private:
  std::vector<YEqDisplaySection> entries;
  std::int32_t count = 0;
};
