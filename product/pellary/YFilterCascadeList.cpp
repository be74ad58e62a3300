/*
 * Tracks the cascades in use apart from those built, so a shrunken list can grow again on kept
 * storage.
 */
#include "product/pellary/YFilterCascadeList.h"

void YFilterCascadeList::SetCount(std::int32_t n) {
  if (n < 0) n = 0;
  if (n > cascades.GetCount()) cascades.SetCount(n);
  // Kept cascades still hold their last design; going from 1 to 3 empties indexes 1 and 2.
  for (std::int32_t i = count; i < n; ++i) cascades.GetItems()[i].Empty();
  count = n;
}

void YFilterCascadeList::Truncate(std::int32_t n, bool keepElements) {
  if (n > count) return;
  if (n < 0) n = 0;
  // Spares beyond the count go too, even when n equals it.
  if (!keepElements) cascades.SetCount(n);
  count = n;
}

void YFilterCascadeList::Clear(bool keepElements, bool releaseStorage) {
  if (!keepElements || releaseStorage) cascades.Clear(releaseStorage);
  count = 0;
}

void YFilterCascadeList::Assign(const YFilterCascadeList& source) {
  // Self-assignment would otherwise clear the source before the copy.
  if (this == &source) return;
  cascades.Clear(false);
  cascades.SetCount(source.count);
  for (std::int32_t i = 0; i < source.count; ++i) cascades.GetItems()[i] = source.cascades.GetItems()[i];
  count = source.count;
}
