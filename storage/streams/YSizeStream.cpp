/*
 * Limits reads and writes on a substream to a fixed number of bytes, counted from where the
 * substream stood at Init. Reads stop short at the limit, while writes pass on what fits and then
 * throw.
 */
#include "storage/streams/YSizeStream.h"

#include <algorithm>

#include "foundation/system/YException.h"

void YSizeStream::Init(YStream* stream, std::int64_t length) {
  substream = stream;
  size = std::max<std::int64_t>(length, 0);
  position = 0;
}

void YSizeStream::Write(const void* data, std::int64_t length) {
  if (length < 0) ThrowNegativeWrite();
  const std::int64_t fitting = std::min(length, size - position);
  if (fitting > 0) {
    substream->Write(data, fitting);
    // Moved only after the substream's Write returned, so an exception from it leaves the position
    // unchanged.
    position += fitting;
  }
  if (fitting < length) {
    throw YException("The stream cannot be written, because its size is out of range.", kErrorStreamData);
  }
}

std::int64_t YSizeStream::Read(void* buffer, std::int64_t length) {
  if (length < 0) ThrowNegativeRead();
  const std::int64_t wanted = std::min(length, size - position);
  // Before Init the size is 0, so this returns without touching the null substream.
  if (wanted <= 0) return 0;
  // A substream that claims more than it was asked for cannot move the window past its end.
  const std::int64_t got = std::clamp<std::int64_t>(substream->Read(buffer, wanted), 0, wanted);
  position += got;
  return got;
}

std::int64_t YSizeStream::Seek(std::int64_t offset, std::int32_t) {
  if (offset != position) throw YException("Seeking operation is forbidden for the size-stream.", kErrorStreamData);
  return position;
}

void YSizeStream::Flush() {
  if (substream != nullptr) substream->Flush();
}
