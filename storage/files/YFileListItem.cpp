/*
 * Turns one listed entry into a selector record; isLink is not carried over, so a linked folder
 * looks like any other.
 */
#include "storage/files/YFileListItem.h"

#include "storage/files/YDirectoryIterator.h"
#include "storage/files/YFile.h"

YFileListItem::YFileListItem(const YDirectoryEntry& entry)
    : path(entry.name),
      displayName(entry.isPlace ? YFile::GetFileName(entry.name) : entry.name),
      isFolder(entry.isFolder),
      isPlace(entry.isPlace),
      isSecondPlace(entry.isSecondPlace) {}
