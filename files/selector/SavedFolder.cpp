#include "files/selector/SavedFolder.h"

#include "storage/files/YFile.h"

bool IsSavedFolder(const YString& path) {
  if (path.IsEmpty()) return true;
  if (path[0] != u'/') return false;
  std::int32_t start = 1;
  for (std::int32_t i = 1; i <= path.GetLength(); ++i) {
    if (i < path.GetLength() && path[i] != u'/' && path[i] != u'\\') {
      if (path[i] == 0) return false;
      continue;
    }
    const std::int32_t length = i - start;
    if ((length == 1 && path[start] == u'.') || (length == 2 && path[start] == u'.' && path[start + 1] == u'.'))
      return false;
    start = i + 1;
  }
  return DirectoryExists(path);
}
