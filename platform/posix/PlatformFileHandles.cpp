#include "platform/PlatformFileHandles.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <new>

namespace platform {

struct BufferedFile {
  enum class Direction { kNone, kReading, kWriting };
  FILE* stream;
  // The C library requires a flush or a seek between a write and a read on one stream.
  Direction last = Direction::kNone;

  void Turn(Direction next) {
    if (last != Direction::kNone && last != next) fseeko(stream, 0, SEEK_CUR);
    last = next;
  }
};

BufferedFile* OpenBufferedFile(const char* path, FileAccess access) {
  // "e" keeps the descriptor out of spawned programs; "x" refuses an existing name.
  const char* mode = "rbe";
  switch (access) {
    case FileAccess::kRead: mode = "rbe"; break;
    case FileAccess::kReadWrite: mode = "r+be"; break;
    case FileAccess::kCreate: mode = "w+be"; break;
    case FileAccess::kCreateExclusive: mode = "w+bxe"; break;
  }
  FILE* stream = fopen(path, mode);
  if (stream == nullptr) return nullptr;
  // fopen opens a folder for reading; reading it fails later, so refuse it here as other systems do.
  struct stat status;
  if (fstat(fileno(stream), &status) == 0 && S_ISDIR(status.st_mode)) {
    fclose(stream);
    errno = EISDIR;
    return nullptr;
  }
  BufferedFile* file = new (std::nothrow) BufferedFile{stream};
  if (file == nullptr) {
    fclose(stream);
    errno = ENOMEM;
  }
  return file;
}

bool CloseBufferedFile(BufferedFile* file) {
  if (file == nullptr) return true;
  const bool closed = fclose(file->stream) == 0;
  delete file;
  return closed;
}

BufferedFile* GetStandardInput() {
  static BufferedFile input{stdin};
  return &input;
}

BufferedFile* GetStandardOutput() {
  static BufferedFile output{stdout};
  return &output;
}

std::size_t ReadBufferedFile(BufferedFile* file, void* buffer, std::size_t count) {
  file->Turn(BufferedFile::Direction::kReading);
  return fread(buffer, 1, count, file->stream);
}

std::size_t WriteBufferedFile(BufferedFile* file, const void* data, std::size_t count) {
  file->Turn(BufferedFile::Direction::kWriting);
  return fwrite(data, 1, count, file->stream);
}

bool IsFileAtEnd(BufferedFile* file) { return feof(file->stream) != 0; }

bool HasFileError(BufferedFile* file) { return ferror(file->stream) != 0; }

bool SeekBufferedFile(BufferedFile* file, std::int64_t offset, std::int32_t origin) {
  int whence;
  switch (origin) {
    case 0: whence = SEEK_SET; break;
    case 1: whence = SEEK_CUR; break;
    case 2: whence = SEEK_END; break;
    default: errno = EINVAL; return false;
  }
  if (fseeko(file->stream, static_cast<off_t>(offset), whence) != 0) return false;
  file->last = BufferedFile::Direction::kNone;
  return true;
}

std::int64_t GetBufferedFilePosition(BufferedFile* file) { return static_cast<std::int64_t>(ftello(file->stream)); }

bool FlushBufferedFile(BufferedFile* file) {
  if (fflush(file->stream) != 0) return false;
  file->last = BufferedFile::Direction::kNone;
  return true;
}

bool SetBufferedFileLength(BufferedFile* file, std::int64_t length) {
  // Bytes still in the buffer would land after the cut when they are written out later.
  if (!FlushBufferedFile(file)) return false;
  if (length < 0) {
    errno = EINVAL;
    return false;
  }
  return ftruncate(fileno(file->stream), static_cast<off_t>(length)) == 0;
}

bool SyncBufferedFile(BufferedFile* file) { return FlushBufferedFile(file) && fsync(fileno(file->stream)) == 0; }

std::intptr_t OpenFileForMapping(const char* path) {
  const int descriptor = open(path, O_RDONLY | O_CLOEXEC);
  return descriptor < 0 ? kNoFileDescriptor : descriptor;
}

std::int64_t GetDescriptorFileSize(std::intptr_t descriptor) {
  struct stat status;
  if (fstat(static_cast<int>(descriptor), &status) != 0) return -1;
  if (S_ISDIR(status.st_mode)) {
    errno = EISDIR;
    return -1;
  }
  return static_cast<std::int64_t>(status.st_size);
}

void CloseFileDescriptor(std::intptr_t descriptor) {
  if (descriptor != kNoFileDescriptor) close(static_cast<int>(descriptor));
}

MapResult MapWholeFile(std::intptr_t descriptor, std::int64_t size, const void** view) {
  *view = nullptr;
  if (size <= 0) {
    errno = EINVAL;
    return MapResult::kNoMapping;
  }
  if (static_cast<std::uint64_t>(size) > SIZE_MAX) {
    errno = ENOMEM;
    return MapResult::kNoView;
  }
  // A shared mapping follows the file: when another process cuts the file shorter meanwhile, reading
  // a page past its new end raises SIGBUS here instead of returning an error. Readers of mapped
  // files must only map files this program owns and does not change while they are mapped.
  void* address = mmap(nullptr, static_cast<std::size_t>(size), PROT_READ, MAP_SHARED, static_cast<int>(descriptor), 0);
  if (address == MAP_FAILED) return errno == ENOMEM ? MapResult::kNoView : MapResult::kNoMapping;
  *view = address;
  return MapResult::kMapped;
}

void UnmapWholeFile(const void* view, std::int64_t size) {
  if (view != nullptr) munmap(const_cast<void*>(view), static_cast<std::size_t>(size));
}

}  // namespace platform
