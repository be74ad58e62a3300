/*
 * Maps a whole file read-only and serves reads by copying from the view. Open goes through
 * descriptor, length and mapping, and sets view and size only once all three succeed; after a
 * failure the descriptor may stay held until the next Close, which Open and the destructor both
 * call.
 */
#include "storage/files/YMappedFile.h"

#include <cstring>

#include "foundation/system/YException.h"
#include "platform/PlatformFileHandles.h"
#include "platform/PlatformFiles.h"
#include "storage/files/FileErrors.h"
#include "storage/files/FileNames.h"

YMappedFile::~YMappedFile() { Close(); }

void YMappedFile::Open(const YString& newName) {
  Close();
  name = newName;
  const SystemPath path(name);
  if (path.IsValid()) {
    descriptor = platform::OpenFileForMapping(path.Get());
  } else {
    platform::SetFileError(platform::FileError::kInvalidName);
  }
  if (descriptor == platform::kNoFileDescriptor) ThrowNamedFileError("Could not open file {0} for mapping. Error: {1}", name, kErrorGeneral);
  const std::int64_t length = platform::GetDescriptorFileSize(descriptor);
  if (length < 0) ThrowNamedFileError("Could not retrieve size of file {0} for mapping. Error: {1}", name, kErrorGeneral);
  const void* mapped = nullptr;
  switch (platform::MapWholeFile(descriptor, length, &mapped)) {
    case platform::MapResult::kMapped: break;
    case platform::MapResult::kNoMapping: ThrowNamedFileError("Could not create file mapping for {0}. Error: {1}", name, kErrorGeneral);
    case platform::MapResult::kNoView: ThrowNamedFileError("Could not map file {0} to memory. Error: {1}", name, kErrorGeneral);
  }
  view = static_cast<const std::uint8_t*>(mapped);
  size = length;
  position = 0;
}

void YMappedFile::Close() {
  // Unmapping needs the old view and size, so it must come before they are reset.
  platform::UnmapWholeFile(view, size);
  view = nullptr;
  platform::CloseFileDescriptor(descriptor);
  descriptor = platform::kNoFileDescriptor;
  size = 0;
  position = 0;
  name = YString();
}

std::int64_t YMappedFile::Read(void* buffer, std::int64_t length) {
  if (length < 0) ThrowNegativeRead();
  // Subtracting, rather than adding length to position, cannot overflow. With size 100 and
  // position 90, a request for 20 copies 10; the next returns 0, as does a read on a closed
  // stream.
  const std::int64_t count = length < size - position ? length : size - position;
  if (count <= 0) return 0;
  std::memcpy(buffer, view + position, static_cast<std::size_t>(count));
  position += count;
  return count;
}

std::int64_t YMappedFile::Seek(std::int64_t offset, std::int32_t origin) {
  std::int64_t base;
  switch (origin) {
    case 0: base = 0; break;
    case 1: base = position; break;
    case 2: base = size; break;
    default: ThrowInvalidSeekOrigin();
  }
  std::int64_t target;
  // Both operands lie within 0..size, so an overflow only happens far beyond an end.
  if (__builtin_add_overflow(base, offset, &target)) target = offset < 0 ? 0 : size;
  // From position 40 of 100, an offset of 100 with origin 1 gives 140, clamped to 100. The new
  // position is returned, where YFileStream::Seek returns 0.
  position = target < 0 ? 0 : (target > size ? size : target);
  return position;
}
