/*
 * Sorts the listed pointers in place with one comparison that separates files from folders first,
 * so names are compared only within one kind.
 */
#include "files/selector/FileListSort.h"

#include <algorithm>

#include "foundation/text/StringFolding.h"
#include "storage/files/YFileListItem.h"

void SortFileListItems(std::vector<YFileListItem*>& items) {
  std::stable_sort(items.begin(), items.end(), [](const YFileListItem* a, const YFileListItem* b) {
    if (a->isFolder != b->isFolder) return !a->isFolder;
    return CompareStringsNatural(a->displayName, b->displayName) < 0;
  });
}
