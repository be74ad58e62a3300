#include "platform/PlatformFiles.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <mutex>
#include <new>
#include <vector>

extern char** environ;

namespace platform {

FileKind GetFileKind(const char* path, bool followLinks) {
  struct stat status;
  if ((followLinks ? stat(path, &status) : lstat(path, &status)) != 0) return FileKind::kMissing;
  if (S_ISLNK(status.st_mode)) return FileKind::kLink;
  if (S_ISDIR(status.st_mode)) return FileKind::kFolder;
  if (S_ISREG(status.st_mode)) return FileKind::kFile;
  return FileKind::kOther;
}

static FileTime ToFileTime(const struct statx_timestamp& stamp) {
  return FileTime{stamp.tv_sec, static_cast<std::int32_t>(stamp.tv_nsec)};
}

bool GetFileTimes(const char* path, FileTime& creation, FileTime& lastWrite, FileTime& lastAccess) {
  struct statx status;
  if (statx(AT_FDCWD, path, 0, STATX_BTIME | STATX_MTIME | STATX_ATIME, &status) != 0) return false;
  lastWrite = ToFileTime(status.stx_mtime);
  lastAccess = ToFileTime(status.stx_atime);
  creation = (status.stx_mask & STATX_BTIME) != 0 ? ToFileTime(status.stx_btime) : lastWrite;
  return true;
}

bool GetFileSizeAndWriteTime(const char* path, std::int64_t& size, std::int64_t& lastWriteSeconds) {
  struct stat status;
  if (stat(path, &status) != 0) return false;
  size = static_cast<std::int64_t>(status.st_size);
  lastWriteSeconds = static_cast<std::int64_t>(status.st_mtim.tv_sec);
  return true;
}

bool MakeFolder(const char* path) { return mkdir(path, 0777) == 0; }
bool RemoveFolder(const char* path) { return rmdir(path) == 0; }
bool RemoveFile(const char* path) { return unlink(path) == 0; }

bool IsSameFile(const char* first, const char* second) {
  struct stat one, other;
  return stat(first, &one) == 0 && stat(second, &other) == 0 && one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

bool RenameNoReplace(const char* source, const char* target) {
  if (renameat2(AT_FDCWD, source, AT_FDCWD, target, RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // File systems without the flag: a hard link fails on an existing target as wanted. Folders
  // cannot be linked; they get the plain rename after an explicit test, which leaves a small race.
  if (link(source, target) == 0) {
    if (unlink(source) == 0) return true;
    const int code = errno;
    unlink(target);
    errno = code;
    return false;
  }
  if (errno == EEXIST) return false;
  struct stat status;
  if (lstat(target, &status) == 0) {
    errno = EEXIST;
    return false;
  }
  return rename(source, target) == 0;
}

bool RenameReplacing(const char* source, const char* target) {
  // The new file keeps the old one's permissions: a private settings file stays private.
  struct stat old;
  if (stat(target, &old) == 0 && S_ISREG(old.st_mode)) chmod(source, old.st_mode & 07777);
  return rename(source, target) == 0;
}

bool GetCurrentFolder(char* path, std::size_t capacity) { return getcwd(path, capacity) != nullptr; }

const char* GetEnvironmentValue(const char* name) { return getenv(name); }

void SetFileError(FileError error) { errno = error == FileError::kNotAFolder ? ENOTDIR : EINVAL; }

struct FolderReader {
  DIR* folder;
};

FolderReader* OpenFolder(const char* path, bool followLinks) {
  DIR* folder = nullptr;
  if (followLinks) {
    folder = opendir(path);
  } else {
    // One open that checks and opens together: a folder swapped for a link meanwhile is refused.
    const int descriptor = open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor >= 0) {
      folder = fdopendir(descriptor);
      if (folder == nullptr) {
        const int code = errno;
        close(descriptor);
        errno = code;
      }
    }
  }
  if (folder == nullptr) return nullptr;
  FolderReader* reader = new (std::nothrow) FolderReader{folder};
  if (reader == nullptr) {
    closedir(folder);
    errno = ENOMEM;
  }
  return reader;
}

bool NextFolderEntry(FolderReader* reader, FolderEntry& entry) {
  errno = 0;
  const struct dirent* found = readdir(reader->folder);
  if (found == nullptr) return false;
  entry.name = found->d_name;
  entry.isLink = found->d_type == DT_LNK;
  entry.isFolder = found->d_type == DT_DIR;
  if (found->d_type == DT_UNKNOWN || found->d_type == DT_LNK) {
    // The type is not in the entry (or the link's target decides): ask relative to the folder.
    struct stat status;
    const int folder = dirfd(reader->folder);
    if (fstatat(folder, found->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0) {
      entry.isLink = S_ISLNK(status.st_mode);
      entry.isFolder = S_ISDIR(status.st_mode);
    }
    if (entry.isLink) entry.isFolder = fstatat(folder, found->d_name, &status, 0) == 0 && S_ISDIR(status.st_mode);
  }
  return true;
}

void CloseFolder(FolderReader* reader) {
  closedir(reader->folder);
  delete reader;
}

namespace {

// Children started without waiting; each is reaped once it has ended, at the next start, so
// none stays a zombie for long and no thread is needed.
struct UnwaitedChildren {
  std::mutex lock;
  std::vector<pid_t> children;

  void ReapEnded() {
    std::lock_guard<std::mutex> hold(lock);
    std::erase_if(children, [](pid_t child) {
      int status;
      const pid_t ended = waitpid(child, &status, WNOHANG);
      return ended == child || (ended < 0 && errno == ECHILD);
    });
  }

  void Add(pid_t child) {
    std::lock_guard<std::mutex> hold(lock);
    try {
      children.push_back(child);
    } catch (...) {
      // Without room the child stays unreaped until the process ends; nothing worse.
    }
  }
};

UnwaitedChildren& Unwaited() {
  static UnwaitedChildren children;
  return children;
}

}  // namespace

std::int64_t StartProgram(const char* program, const char* const* arguments, const char* workingFolder, bool wait) {
  Unwaited().ReapEnded();
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return -1;
  int result = 0;
  if (workingFolder != nullptr) result = posix_spawn_file_actions_addchdir_np(&actions, workingFolder);
  pid_t child = 0;
  if (result == 0) {
    result = posix_spawnp(&child, program, &actions, nullptr, const_cast<char* const*>(arguments), environ);
  }
  posix_spawn_file_actions_destroy(&actions);
  if (result != 0) {
    errno = result;
    return -1;
  }
  if (!wait) {
    Unwaited().Add(child);
    return child;
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

}  // namespace platform
