/*
 * Collects folder contents into a string list by depth-first recursion, then sorts once after all
 * levels are done. Each level carries two paths in step: the full one opens folders, the prefixed
 * one goes into the list.
 */
#include "foundation/system/Guard.h"
#include "foundation/system/YFileNameFilter.h"
#include "foundation/text/StringFolding.h"
#include "foundation/text/YStringList.h"
#include "storage/files/YDirectoryIterator.h"
#include "storage/files/YFile.h"

void YFile::GetFileListRecursed(bool listFolders, bool listFiles, const YString& path, const YString& prefix,
                                bool recurse, YStringList& list, const YFileNameFilter* filter,
                                YFolderFilter* folderFilter) {
  // Guarded at each level, so a subfolder that fails ends only its own listing: entries already
  // added stay and the parent goes on.
  Guarded("YFile::GetFileListRecursed", [&] {
    if (folderFilter != nullptr && !folderFilter->Accept(path)) return;
    YDirectoryIterator iterator;
    // Recursion needs folders reported even when the list does not want them; listFolders is
    // checked again before adding.
    iterator.Open(path, listFolders || recurse, listFiles, filter);
    YDirectoryEntry entry;
    while (iterator.Next(entry)) {
      const YString relative = CombinePath(prefix, entry.name);
      if (entry.isFolder) {
        if (listFolders) list.Add(relative);
        // A linked folder is listed but not entered: links could lead in circles or out of the tree.
        if (recurse && !entry.isLink) {
          GetFileListRecursed(listFolders, listFiles, CombinePath(path, entry.name), relative, recurse, list, filter,
                              folderFilter);
        }
      } else {
        list.Add(relative);
      }
    }
  });
}

void YFile::GetFileList(bool listFolders, bool listFiles, const YString& base, const YString& folder, bool recurse,
                        YStringList& list, const YFileNameFilter* filter, YFolderFilter* folderFilter) {
  const YString path = NormalizePath(folder);
  // For folder "/a/b/c" and base "/a/b" the prefix is "c", so a file "x" there is listed as "c/x".
  const YString prefix = base.IsEmpty() ? path : GetRelativePath(path, NormalizePath(base));
  if (IsDirectory(path)) {
    GetFileListRecursed(listFolders, listFiles, path, prefix, recurse, list, filter, folderFilter);
    list.Sort(CompareStringsNatural);
  } else if (listFiles && Exists(path) && (filter == nullptr || filter->Matches(path))) {
    list.Add(prefix);
  }
}
