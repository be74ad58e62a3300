#pragma once

#include <cstddef>
#include <cstdint>

// The file system as the path and folder operations need it. Paths are the system's bytes,
// zero-terminated; every call that answers false leaves the reason in the last error
// (PlatformErrors.h), so read it right after the call.
namespace platform {

enum class FileKind : std::int32_t { kMissing, kFile, kFolder, kLink, kOther };

// What a path names. With followLinks a symbolic link answers for its target (kMissing when that
// does not exist); without, a link is kLink.
FileKind GetFileKind(const char* path, bool followLinks);

// Seconds and nanoseconds since 1970-01-01 00:00:00 UTC.
struct FileTime {
  std::int64_t seconds = 0;
  std::int32_t nanoseconds = 0;
};

// Creation (the birth time where the file system records one, else the last write), last write and
// last access of the file, following links.
bool GetFileTimes(const char* path, FileTime& creation, FileTime& lastWrite, FileTime& lastAccess);

// The size in bytes and the last-write second of a file, following links, in one query.
bool GetFileSizeAndWriteTime(const char* path, std::int64_t& size, std::int64_t& lastWriteSeconds);

// One new folder with the usual permissions under the umask.
bool MakeFolder(const char* path);
// An empty folder.
bool RemoveFolder(const char* path);
// A file or a symbolic link (never the link's target).
bool RemoveFile(const char* path);
// Both paths name one existing file (links followed).
bool IsSameFile(const char* first, const char* second);
// Renames or moves; fails when target already exists, so nothing is ever replaced.
bool RenameNoReplace(const char* source, const char* target);
// Moves source onto target in one step, replacing target when it exists; both in one file system.
// Readers see either the old or the new file, never a part; the new file takes the permissions of
// the file it replaces. False on failure, changing nothing.
bool RenameReplacing(const char* source, const char* target);

// The process's current folder, zero-terminated; false when it does not fit.
bool GetCurrentFolder(char* path, std::size_t capacity);
// The environment variable's value, or null when it is not set.
const char* GetEnvironmentValue(const char* name);

// Reading one folder. Entries come in the system's order, "." and ".." included.
struct FolderReader;
// Null when the folder cannot be read. Without followLinks a path whose last component is a
// symbolic link is refused too (it is no folder then), so a walk cannot be led out of its tree.
FolderReader* OpenFolder(const char* path, bool followLinks);
struct FolderEntry {
  const char* name;  // valid until the next call on the reader
  bool isFolder;     // the entry, or the target of a link, is a folder
  bool isLink;       // the entry itself is a symbolic link
};
bool NextFolderEntry(FolderReader* reader, FolderEntry& entry);
void CloseFolder(FolderReader* reader);

// Starts program (searched along PATH when it has no '/') with the argument vector (argv[0] first,
// null-terminated), never through a shell. workingFolder, when not null, applies to the child only.
// With wait the call returns the program's exit code (128 + the signal that ended it); otherwise
// the child's process id, and the child is reaped later. -1 when it cannot be started.
std::int64_t StartProgram(const char* program, const char* const* arguments, const char* workingFolder, bool wait);

}  // namespace platform

namespace platform {

// Sets the last error for a failure found before asking the system: a name it cannot be given at
// all ("invalid argument"), or a path that is no folder.
enum class FileError : std::int32_t { kInvalidName, kNotAFolder };
void SetFileError(FileError error);

}  // namespace platform
