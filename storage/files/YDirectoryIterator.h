#pragma once

#include <cstdint>

#include "foundation/text/YString.h"
#include "platform/PlatformFiles.h"

class YFileNameFilter;

// Decides which folders a recursive file list enters.
class YFolderFilter {
 public:
  virtual bool Accept(const YString& folderPath) = 0;

 protected:
  ~YFolderFilter() = default;
};

// One listed entry. The caller clears the flags before the first call of YDirectoryIterator::Next;
// the place flags are set only for the special places, whose name is a full path.
class YDirectoryEntry {
 public:
  virtual ~YDirectoryEntry() = default;
  // Takes the folder and link flags of the system's entry; answers isFolder.
  virtual bool FillFromFindData(const platform::FolderEntry& found);

  YString name;
  bool isFolder = false;
  bool isPlace = false;
  bool isSecondPlace = false;
  // A symbolic link (isFolder then tells what it points to): listings show it, walks never enter it.
  bool isLink = false;
};

// Lists one folder entry by entry; with an empty path the root "/" and then the user's profile,
// desktop, documents and downloads folders. Used once: Open, Next until false, destruction.
class YDirectoryIterator {
 public:
  YDirectoryIterator() = default;
  YDirectoryIterator(const YDirectoryIterator&) = delete;
  YDirectoryIterator& operator=(const YDirectoryIterator&) = delete;
  ~YDirectoryIterator();

  // The filter applies to files only. Raises "Could not access path \"{0}\" to get file list."
  // when path is not empty and not an existing folder; a folder that cannot be read lists nothing.
  void Open(const YString& path, bool listFolders, bool listFiles, const YFileNameFilter* filter);
  // "." and ".." are never reported, nor other names of at most two units that start with ".".
  bool Next(YDirectoryEntry& entry);

 private:
  void EndSearch();

  YString path;
  bool listFolders = false;
  bool listFiles = false;
  const YFileNameFilter* filter = nullptr;
  std::int32_t placeIndex = -1;
  bool rootPending = false;
  platform::FolderReader* search = nullptr;
};
