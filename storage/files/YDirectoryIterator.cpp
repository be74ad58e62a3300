/*
 * Reports entries one per call of Next, from a source that Open selects: the root and the special
 * places for an empty path, an open system folder otherwise. The folder reader is held until the
 * listing ends, Open is called again or the iterator is destroyed.
 */
#include "storage/files/YDirectoryIterator.h"

#include "foundation/system/YFileNameFilter.h"
#include "storage/files/FileErrors.h"
#include "storage/files/FileNames.h"
#include "storage/files/YFile.h"

namespace {

// The special places in the order a listing of drives reports them.
constexpr std::int32_t kPlaces[] = {kSystemPathProfile, kSystemPathDesktop, kSystemPathDocuments,
                                    kSystemPathDownloads};
constexpr std::int32_t kPlaceCount = 4;

}  // namespace

bool YDirectoryEntry::FillFromFindData(const platform::FolderEntry& found) {
  isFolder = found.isFolder;
  isLink = found.isLink;
  return isFolder;
}

YDirectoryIterator::~YDirectoryIterator() { EndSearch(); }

void YDirectoryIterator::EndSearch() {
  if (search != nullptr) platform::CloseFolder(search);
  // Null marks the reader as closed: a second EndSearch does nothing and Next keeps answering
  // false.
  search = nullptr;
}

void YDirectoryIterator::Open(const YString& folder, bool folders, bool files, const YFileNameFilter* nameFilter) {
  EndSearch();
  path = folder;
  listFolders = folders;
  listFiles = files;
  filter = nameFilter;
  placeIndex = -1;
  rootPending = false;
  if (!path.IsEmpty()) {
    if (!DirectoryExists(path)) ThrowFileError("Could not access path \"{0}\" to get file list.", path);
    const SystemPath system(path);
    search = platform::OpenFolder(system.Get(), true);
  } else if (listFolders) {
    rootPending = true;
    placeIndex = 0;
  }
}

bool YDirectoryIterator::Next(YDirectoryEntry& entry) {
  if (rootPending) {
    rootPending = false;
    entry.name = YString("/");
    entry.isFolder = true;
    return true;
  }
  while (placeIndex >= 0) {
    const YString place = YFile::GetSystemPath(kPlaces[placeIndex]);
    // Advanced before the empty check, so the continue below moves on to the next place. After
    // index 3 it becomes -1, which ends the loop.
    placeIndex = placeIndex + 1 < kPlaceCount ? placeIndex + 1 : -1;
    // A place the system has no folder for is left out: an empty name would mean the drives.
    if (place.IsEmpty()) continue;
    entry.name = place;
    entry.isFolder = true;
    entry.isPlace = true;
    entry.isSecondPlace = true;
    return true;
  }
  if (search == nullptr) return false;
  platform::FolderEntry found;
  while (platform::NextFolderEntry(search, found)) {
    YString name = DecodeSystemName(found.name);
    if (name[0] == u'.' && name.GetLength() <= 2) continue;
    // Written before the entry is accepted, so skipped entries change the caller's entry too, and
    // after a false result it may hold a rejected name.
    entry.name = static_cast<YString&&>(name);
    if (entry.FillFromFindData(found)) {
      if (listFolders) return true;
    } else if (listFiles && (filter == nullptr || filter->Matches(entry.name))) {
      return true;
    }
  }
  EndSearch();
  return false;
}
