/*
 * Reads and writes disk files through the platform's buffered handles and turns failed transfers
 * into exceptions that name the file. Open sets both handles to the same buffered file; a stream
 * built over borrowed handles may have two different ones, and position queries and seeks then
 * follow the read handle. Transfers, seeks and size queries first pass CheckOpen. The size kept by
 * Open serves IsEnd, while GetSize measures afresh.
 */
#include "storage/files/YFileStream.h"

#include <cstddef>

#include "foundation/system/YException.h"
#include "platform/PlatformFileHandles.h"
#include "platform/PlatformFiles.h"
#include "storage/files/FileErrors.h"
#include "storage/files/FileNames.h"
#include "storage/files/YFile.h"

namespace {

// Runtime-library calls take sizes, and the wrapper must not pass a count the system cannot hold in
// one call; larger transfers are split.
constexpr std::int64_t kLargestTransfer = std::int64_t{1} << 30;

constexpr const char* kWriteError = "Error writing to file \"{0}\", error \"{1}\".";

}  // namespace

YFileStream::YFileStream(const YString& name, std::uint8_t flags) { Open(name, flags); }

YFileStream::YFileStream(platform::BufferedFile* readHandle, platform::BufferedFile* writeHandle)
    : readHandle(readHandle), writeHandle(writeHandle), ownsHandles(false) {}

YFileStream::~YFileStream() { Close(); }

std::int64_t YFileStream::Open(const YString& newName, std::uint8_t flags) {
  Close();
  // Close leaves the name alone, which is what lets an empty newName reopen the earlier file; a
  // stream that never had a name throws below.
  if (!newName.IsEmpty()) name = newName;
  if (name.IsEmpty()) throw YException("Empty filename cannot be created. This is an internal error.");
  if ((flags & (kRead | kWrite)) == 0) throw YException("Invalid file open mode.", kErrorInvalidArgument);

  const SystemPath path(name);
  const bool create = (flags & kCreate) != 0;
  // The flags pick the access: kRead (1) gives kRead, kWrite with or without kRead gives
  // kReadWrite, kWrite | kCreate (6) gives kCreate, and adding kExclusive (14) gives
  // kCreateExclusive.
  platform::FileAccess access = platform::FileAccess::kRead;
  if ((flags & kWrite) != 0 && create) {
    access = (flags & kExclusive) != 0 ? platform::FileAccess::kCreateExclusive : platform::FileAccess::kCreate;
  } else if ((flags & kWrite) != 0) {
    access = platform::FileAccess::kReadWrite;
  }

  platform::BufferedFile* file = nullptr;
  if (!path.IsValid()) {
    platform::SetFileError(platform::FileError::kInvalidName);
  } else {
    if (access == platform::FileAccess::kCreate) {
      // Deleting first replaces a write-protected file as well; when the delete fails the create
      // reports its own error.
      try {
        YFile::Delete(name);
      } catch (const YException&) {
      }
    }
    file = platform::OpenBufferedFile(path.Get(), access);
  }
  if (file == nullptr) {
    const char* format = create ? "File \"{0}\" could not be created. Make sure there is no write-protected file already existing.\nError: \"{1}\"."
                                : "File \"{0}\" could not be opened. Make sure that it exists.\nError: \"{1}\".";
    ThrowNamedFileError(format, name, kErrorCannotOpen);
  }
  readHandle = file;
  writeHandle = file;
  ownsHandles = true;
  size = GetSize();
  return size;
}

void YFileStream::Close() {
  if (ownsHandles) {
    // After Open both handles are the same pointer, which must be closed only once. Borrowed
    // handles are merely forgotten.
    if (writeHandle != readHandle) platform::CloseBufferedFile(writeHandle);
    platform::CloseBufferedFile(readHandle);
  }
  readHandle = nullptr;
  writeHandle = nullptr;
}

void YFileStream::CheckOpen() const {
  if (readHandle == nullptr && writeHandle == nullptr) throw YException("File stream is not initialized.", kErrorNotInitialized);
}

void YFileStream::Write(const void* data, std::int64_t length) {
  CheckOpen();
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  // A short write is not an error: the loop goes on from where it stopped, and only a call that
  // writes nothing throws. When each call completes, 2.5 GiB goes out as 1, 1 and 0.5 GiB.
  while (length > 0) {
    const std::int64_t piece = length < kLargestTransfer ? length : kLargestTransfer;
    const std::size_t written = platform::WriteBufferedFile(writeHandle, bytes, static_cast<std::size_t>(piece));
    if (written == 0) ThrowNamedFileError(kWriteError, name, kErrorStreamData);
    bytes += written;
    length -= static_cast<std::int64_t>(written);
  }
}

std::int64_t YFileStream::Read(void* buffer, std::int64_t length) {
  CheckOpen();
  if (length < 0) ThrowNegativeRead();
  auto* bytes = static_cast<std::uint8_t*>(buffer);
  std::int64_t total = 0;
  while (total < length) {
    const std::int64_t wanted = length - total < kLargestTransfer ? length - total : kLargestTransfer;
    const std::int64_t count = static_cast<std::int64_t>(platform::ReadBufferedFile(readHandle, bytes + total, static_cast<std::size_t>(wanted)));
    total += count;
    if (count == wanted) continue;
    // A short count ends the read quietly at the end of the file or when no error is flagged:
    // asking for 100 bytes with 60 left returns 60, and the next call returns 0.
    if (platform::IsFileAtEnd(readHandle) || !platform::HasFileError(readHandle)) break;
    ThrowNamedFileError("Error reading from file \"{0}\", error \"{1}\".", name, kErrorStreamData);
  }
  return total;
}

std::int64_t YFileStream::Seek(std::int64_t offset, std::int32_t origin) {
  CheckOpen();
  if (!platform::SeekBufferedFile(readHandle, offset, origin)) ThrowNamedFileError("Error performing seek \"{0}\", error \"{1}\".", name, kErrorStreamData);
  return 0;
}

std::int64_t YFileStream::GetPosition() {
  CheckOpen();
  return platform::GetBufferedFilePosition(readHandle);
}

void YFileStream::Flush() {
  CheckOpen();
  // Buffered writes reach the file only here, so this is where a full disk shows.
  if (!platform::FlushBufferedFile(writeHandle)) ThrowNamedFileError(kWriteError, name, kErrorStreamData);
}

bool YFileStream::IsEnd() { return GetPosition() >= size; }

void YFileStream::Truncate() {
  // The position comes from the read handle and the new length goes to the write handle; size
  // keeps its value from Open.
  const std::int64_t position = GetPosition();
  if (!platform::SetBufferedFileLength(writeHandle, position)) ThrowNamedFileError(kWriteError, name, kErrorStreamData);
}

// Measures by seeking to the end (origin 2) and back to the old position (origin 0), so it relies
// on a file that can seek.
std::int64_t YFileStream::GetSize() {
  CheckOpen();
  const std::int64_t position = platform::GetBufferedFilePosition(readHandle);
  platform::SeekBufferedFile(readHandle, 0, 2);
  const std::int64_t end = platform::GetBufferedFilePosition(readHandle);
  platform::SeekBufferedFile(readHandle, position, 0);
  return end;
}

bool YFileStream::IsOpen() { return readHandle != nullptr || writeHandle != nullptr; }

bool YFileStream::SyncToDisk() {
  CheckOpen();
  return platform::SyncBufferedFile(writeHandle);
}

std::int64_t GetFileSize(const YString& name) {
  try {
    // The stream's destructor closes the file on return. An empty name gives -1 too, since Open
    // throws a YException for it.
    YFileStream stream(name, YFileStream::kRead);
    return stream.GetSize();
  } catch (const YException&) {
    return -1;
  }
}
