#include <memory>

#include "foundation/system/YException.h"
#include "foundation/text/StringFolding.h"
#include "foundation/text/YFormatter.h"
#include "foundation/text/YStringList.h"
#include "foundation/time/YDateTime.h"
#include "platform/PlatformFiles.h"
#include "storage/files/FileErrors.h"
#include "storage/files/FileNames.h"
#include "storage/files/YFile.h"
#include "storage/files/YFileStream.h"

namespace {

// The system form of a path, or the file error when the path cannot be given to the system at all.
SystemPath SystemPathOrThrow(const YString& path, const char* format) {
  SystemPath system(path);
  if (!system.IsValid()) {
    platform::SetFileError(platform::FileError::kInvalidName);
    ThrowFileError(format, path);
  }
  return system;
}

constexpr const char* kCreateFolderError = "Could not create path \"{0}\".";

// Every entry of the folder but "." and "..", whatever the listing rules hide, so a walk sees
// (and a tree deletion removes) everything. Read in full before the walk goes on, which keeps one
// folder open at a time however deep the tree is.
struct FolderContent {
  YStringList folders;
  YStringList others;  // files, links and anything else
};

void ReadFolderContent(const YString& path, FolderContent& content) {
  const SystemPath system(path);
  platform::FolderReader* reader = system.IsValid() ? platform::OpenFolder(system.Get(), false) : nullptr;
  if (reader == nullptr) return;
  try {
    platform::FolderEntry entry;
    while (platform::NextFolderEntry(reader, entry)) {
      const char* name = entry.name;
      if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) continue;
      const YString full = YFile::CombinePath(path, DecodeSystemName(name));
      (entry.isFolder && !entry.isLink ? content.folders : content.others).Add(full);
    }
  } catch (...) {
    platform::CloseFolder(reader);
    throw;
  }
  platform::CloseFolder(reader);
}

// The root of a walk as its text says: "." components and doubled or final separators dropped,
// ".." taking away the component before it. The system would resolve "link/", "link/." and
// "link/.." through the link, so the walk would start in the link's target or beside it.
YString PlainWalkRoot(const YString& path) {
  std::int32_t start = 0;
  while (start < path.GetLength() && path[start] == u'/') ++start;
  YStringList components;
  for (std::int32_t at = start; at < path.GetLength();) {
    std::int32_t end = at;
    while (end < path.GetLength() && path[end] != u'/') ++end;
    const YString component = path.Mid(at, end - at);
    at = end + 1;
    const bool parent = component.GetLength() == 2 && component[0] == u'.' && component[1] == u'.';
    if (component.IsEmpty() || (component.GetLength() == 1 && component[0] == u'.')) continue;
    const std::int32_t count = components.GetCount();
    if (parent && count > 0 && !(components[count - 1] == YString(".."))) {
      components.RemoveAt(count - 1);
    } else if (!(parent && start > 0)) {
      // Above the root is the root itself.
      components.Add(component);
    }
  }
  YString result = path.Mid(0, start);
  for (std::int32_t i = 0; i < components.GetCount(); ++i) {
    if (i > 0) result.Append(u'/');
    result.Append(components[i]);
  }
  return result.IsEmpty() ? YString(".") : result;
}

// Files first, then folders: the order within a folder is the system's and not promised.
void Walk(const YString& path, YFile::WalkCallback callback, void* data, bool skipRoot) {
  // Never through a link, even at the top: a link is reported as a file.
  const SystemPath system(path);
  if (!system.IsValid() || platform::GetFileKind(system.Get(), false) != platform::FileKind::kFolder) {
    callback(path, data, false);
    return;
  }
  FolderContent content;
  ReadFolderContent(path, content);
  for (std::int32_t i = 0; i < content.others.GetCount(); ++i) callback(content.others[i], data, false);
  for (std::int32_t i = 0; i < content.folders.GetCount(); ++i) Walk(content.folders[i], callback, data, false);
  if (!skipRoot) callback(path, data, true);
}

YDateTime ToDateTime(const platform::FileTime& time) { return YDateTime::FromUnixTime(time.seconds, 0); }

}  // namespace

void YFile::CreateDirectory(const YString& path) {
  if (IsDirectory(path)) return;
  const SystemPath system = SystemPathOrThrow(path, kCreateFolderError);
  if (!platform::MakeFolder(system.Get())) ThrowFileError(kCreateFolderError, path);
}

void YFile::CreatePath(const YString& path) {
  if (IsDirectory(path)) return;
  for (std::int32_t i = 0; i < path.GetLength(); ++i) {
    if (path[i] == u'/') CreateDirectory(path.Mid(0, i));
  }
  CreateDirectory(path);
  if (!IsDirectory(path)) ThrowFileError(kCreateFolderError, path);
}

void YFile::Delete(const YString& name) {
  // Nothing to clear first: permission to delete belongs to the folder here.
  constexpr const char* kError = "Could not delete file \"{0}\".";
  const SystemPath system = SystemPathOrThrow(name, kError);
  if (!platform::RemoveFile(system.Get())) ThrowFileError(kError, name);
}

void YFile::RemoveDirectory(const YString& path) {
  constexpr const char* kError = "Could not remove directory \"{0}\".";
  const SystemPath system = SystemPathOrThrow(path, kError);
  if (!platform::RemoveFolder(system.Get())) ThrowFileError(kError, path);
}

void YFile::Rename(const YString& oldName, const YString& newName) {
  if (CompareStringsNoAccent(oldName, newName) == 0) return;
  constexpr const char* kError = "Could not rename file \"{0}\" to \"{1}\".";
  const SystemPath source(oldName);
  const SystemPath target(newName);
  if (!source.IsValid() || !target.IsValid()) {
    platform::SetFileError(platform::FileError::kInvalidName);
    ThrowFileError(kError, oldName, newName);
  }
  if (!platform::RenameNoReplace(source.Get(), target.Get())) ThrowFileError(kError, oldName, newName);
}

void YFile::WalkTree(const YString& path, WalkCallback callback, void* data, bool skipRoot) {
  // The empty path lists drives and places: nothing to walk, and certainly nothing to delete.
  if (path.IsEmpty()) throw YException(YString("Cannot walk the tree of an empty path."), kErrorInvalidArgument);
  Walk(PlainWalkRoot(path), callback, data, skipRoot);
}

void YFile::DeleteTree(const YString& path) {
  WalkTree(
      path,
      [](const YString& entry, void*, bool isFolder) {
        if (isFolder) {
          RemoveDirectory(entry);
        } else {
          Delete(entry);
        }
      },
      nullptr, false);
}

void YFile::CopyFolderRecursive(const YString& source, const YString& destination) {
  if (!IsDirectory(source)) {
    Copy(source, destination);
    return;
  }
  // Listed before the destination exists, so a destination inside the source is not copied again.
  FolderContent content;
  ReadFolderContent(source, content);
  CreatePath(destination);
  for (std::int32_t i = 0; i < content.others.GetCount(); ++i) {
    const YString& from = content.others[i];
    // A link to a folder is not entered: a link to a folder above would copy forever.
    if (IsDirectory(from)) continue;
    Copy(from, CombinePath(destination, GetFileName(from)));
  }
  for (std::int32_t i = 0; i < content.folders.GetCount(); ++i) {
    const YString& from = content.folders[i];
    CopyFolderRecursive(from, CombinePath(destination, GetFileName(from)));
  }
}

void YFile::Copy(const YString& source, const YString& destination) {
  constexpr std::int64_t kBlock = 0x10000;
  // Creating the destination empties it, which would lose a source that is the same file.
  if (platform::IsSameFile(SystemPath(source).Get(), SystemPath(destination).Get())) {
    throw YException(StartFormat("Could not copy file \"{0}\" onto itself.").ArgString(source));
  }
  YFileStream input(source, YFileStream::kRead);
  std::unique_ptr<char[]> block(new char[kBlock]);
  // The first block is read before the destination is created, so a source that cannot be read
  // leaves no empty file behind.
  std::int64_t count = input.Read(block.get(), kBlock);
  YFileStream output(destination, YFileStream::kWrite | YFileStream::kCreate);
  while (count > 0) {
    output.Write(block.get(), count);
    count = input.Read(block.get(), kBlock);
  }
  // Buffered bytes reach the file here, so a full disk is reported instead of lost at the close.
  output.Flush();
}

void YFile::GetFileTimes(const YString& name, YDateTime* creation, YDateTime* lastWrite, YDateTime* lastAccess) {
  constexpr const char* kError = "Cannot retrieve file time of  \"{0}\".";
  const SystemPath system = SystemPathOrThrow(name, kError);
  platform::FileTime created, written, accessed;
  if (!platform::GetFileTimes(system.Get(), created, written, accessed)) ThrowFileError(kError, name);
  if (creation != nullptr) *creation = ToDateTime(created);
  if (lastWrite != nullptr) *lastWrite = ToDateTime(written);
  if (lastAccess != nullptr) *lastAccess = ToDateTime(accessed);
}

void YFile::AddDrives(YStringList& list) { list.Add(YString("/")); }
