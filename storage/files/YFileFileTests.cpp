#include "platform/PlatformFiles.h"
#include "storage/files/FileNames.h"
#include "storage/files/YFile.h"

namespace {

platform::FileKind KindOf(const YString& path) {
  const SystemPath system(path);
  if (!system.IsValid()) {
    platform::SetFileError(platform::FileError::kInvalidName);
    return platform::FileKind::kMissing;
  }
  return platform::GetFileKind(system.Get(), true);
}

}  // namespace

bool YFile::Exists(const YString& name) { return name.IsEmpty() || KindOf(name) != platform::FileKind::kMissing; }

bool IsDirectory(const YString& path) {
  if (path.IsEmpty()) return true;
  // A bare drive of a stored Windows path is taken for a folder without asking.
  if (path.GetLength() == 2 && path[1] == u':') return true;
  return KindOf(path) == platform::FileKind::kFolder;
}

bool DirectoryExists(const YString& path) {
  if (path.IsEmpty()) return true;
  // Only paths from the root name a volume here: drive and UNC forms have none on this system.
  const bool fromRoot = path[0] == u'/' && !(path.GetLength() > 1 && path[1] == u'/');
  if (!fromRoot) {
    platform::SetFileError(platform::FileError::kInvalidName);
    return false;
  }
  const platform::FileKind kind = KindOf(path);
  // The last error then says why for every false answer.
  if (kind != platform::FileKind::kFolder && kind != platform::FileKind::kMissing) {
    platform::SetFileError(platform::FileError::kNotAFolder);
  }
  return kind == platform::FileKind::kFolder;
}

bool IsPlainFile(const YString& path) { return !path.IsEmpty() && KindOf(path) == platform::FileKind::kFile; }

// There is no hidden or system attribute here: a leading point is what hides a name.
bool IsHiddenSystemFile(const YString& folder, const YString& name) {
  if (folder.GetLength() < 2) return false;
  return name.IsEmpty() || name[0] == u'.';
}
