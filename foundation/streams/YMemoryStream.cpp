#include "foundation/streams/YMemoryStream.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "foundation/system/YException.h"

namespace {

// The capacity for `need` bytes when the storage must grow: exact for the first allocation, so a
// single write costs no slack, else the next power of two, so repeated writes cost amortised O(1).
std::int64_t GrownCapacity(std::int64_t capacity, std::int64_t need) {
  if (capacity == 0 || need < 3) return need;
  if (need > (std::numeric_limits<std::int64_t>::max() >> 1)) return need;
  std::int64_t grown = 1;
  while (grown < need) grown <<= 1;
  return std::max(grown, capacity);
}

[[noreturn]] void ThrowOutOfMemory() { throw YException("Not enough memory to grow the memory stream."); }

}  // namespace

YMemoryStream::~YMemoryStream() = default;

void YMemoryStream::Write(const void* data, std::int64_t length) {
  if (length < 0) ThrowNegativeWrite();
  if (length == 0) return;
  // Attached bytes may be constant data (an embedded definition): they are only ever read.
  if (storage.IsExternal()) throw YException("Attached memory cannot be written.", kErrorNotInitialized);
  std::int64_t end;
  if (__builtin_add_overflow(position, length, &end)) ThrowOutOfMemory();
  const std::int64_t need = std::max(size, end);
  if (need > storage.GetSize()) {
    try {
      storage.SetSize(GrownCapacity(storage.GetSize(), need));
    } catch (const std::bad_alloc&) {
      ThrowOutOfMemory();
    }
  }
  std::memcpy(storage.GetData() + position, data, static_cast<std::size_t>(length));
  position = end;
  size = std::max(size, position);
}

std::int64_t YMemoryStream::Read(void* buffer, std::int64_t length) {
  if (length < 0) ThrowNegativeRead();
  const std::int64_t count = std::min(length, size - position);
  if (count <= 0) return 0;
  std::memcpy(buffer, storage.GetData() + position, static_cast<std::size_t>(count));
  position += count;
  return count;
}

std::int32_t YMemoryStream::ReadLine(char* buffer, std::int64_t bufferSize) {
  if (bufferSize < 0) throw YException("Trying to read a string of negative size.");
  if (bufferSize == 0) return 0;
  if (position >= size) {
    buffer[0] = 0;
    return 2;
  }
  const std::uint8_t* bytes = storage.GetData();
  std::int64_t stored = 0;
  for (;;) {
    // One byte of room always stays for the NUL; a full buffer answers 1 even at the end of the data.
    if (bufferSize - stored <= 1) {
      buffer[stored] = 0;
      return 1;
    }
    if (position >= size) break;
    const std::uint8_t byte = bytes[position++];
    if (byte == '\n') break;
    if (byte != '\r') buffer[stored++] = static_cast<char>(byte);
  }
  buffer[stored] = 0;
  return 0;
}

std::int64_t YMemoryStream::Seek(std::int64_t offset, std::int32_t origin) {
  std::int64_t base;
  switch (origin) {
    case 0:
      base = 0;
      break;
    case 1:
      base = position;
      break;
    case 2:
      base = size;
      break;
    default:
      ThrowInvalidSeekOrigin();
  }
  std::int64_t target;
  // An overflowing target lies beyond one of the ends and clamps to it.
  if (__builtin_add_overflow(base, offset, &target)) target = offset < 0 ? 0 : size;
  position = std::clamp<std::int64_t>(target, 0, size);
  return position;
}

void YMemoryStream::Attach(const void* data, std::int64_t length) {
  storage.Attach(data, length);
  size = length;
  position = 0;
}

void YMemoryStream::FreeBuffer() {
  storage.Clear();
  size = 0;
  position = 0;
}

YBuffer YMemoryStream::TakeBuffer() {
  YBuffer taken;
  if (storage.IsExternal()) {
    taken.Attach(storage.GetData(), size);
  } else {
    storage.SetSize(size);
    taken = static_cast<YBuffer&&>(storage);
  }
  FreeBuffer();
  return taken;
}
