#pragma once

#include <vector>

class YFileListItem;

// The file list's order: files before folders, then the display names in natural order with case
// and accents folded ("loop 2" before "Loop 10"); entries that compare equal keep their order.
void SortFileListItems(std::vector<YFileListItem*>& items);
