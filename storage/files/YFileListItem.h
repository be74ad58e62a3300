#pragma once

#include "foundation/memory/YOwnedObjectSlot.h"
#include "foundation/text/YString.h"

class YDirectoryEntry;

// The file selector's record of one listed entry.
class YFileListItem {
 public:
  explicit YFileListItem(const YDirectoryEntry& entry);

  YString path;
  // The name, or for a special place the last component of its path.
  YString displayName;
  bool isFolder;
  bool isPlace;
  bool isSecondPlace;
  YOwnedObjectSlot object;
};
