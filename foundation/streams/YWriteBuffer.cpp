#include "foundation/streams/YWriteBuffer.h"

#include <cstring>

#include "foundation/streams/YStream.h"
#include "foundation/text/UTF8Conversion.h"

YWriteBuffer::YWriteBuffer(YStream& target, std::int32_t capacity) : target(target) {
  storage.SetSize(capacity > 0 ? capacity : 1);
  data = storage.GetData();
  this->capacity = static_cast<std::int32_t>(storage.GetSize());
}

YWriteBuffer::~YWriteBuffer() {
  // A destructor cannot report: a failing target here loses only what the owner never flushed.
  try {
    Flush();
  } catch (...) {
  }
}

void YWriteBuffer::PutRecordFlushing(const void* bytes, std::int32_t count) {
  if (used > 0) Flush();
  if (count > capacity - used) {
    target.Write(bytes, count);
    return;
  }
  std::memcpy(data + used, bytes, static_cast<std::size_t>(count));
  used += count;
}

void YWriteBuffer::PutBlockFlushing(const void* bytes, std::int64_t count) {
  Flush();
  target.Write(bytes, count);
}

void YWriteBuffer::Flush() {
  if (used == 0) return;
  // Emptied before the write, so a failing target is not handed the same bytes again.
  const std::int32_t held = used;
  used = 0;
  target.Write(data, held);
}

void WriteStringBytes(const YString& text, YWriteBuffer& out, bool terminate) {
  const std::int64_t extra = terminate ? 1 : 0;
  if (text.IsBorrowed()) {
    // A borrowed text is zero-terminated in place, so its terminator is written from there too.
    out.PutBlock(text.GetBorrowedText(), text.GetLength() + extra);
    return;
  }
  const YBuffer bytes = ConvertToUTF8(text, terminate);
  out.PutBlock(bytes.GetData(), bytes.GetSize());
}
