#pragma once

#include <cstdint>

#include "foundation/streams/YWriteBuffer.h"
#include "foundation/text/YString.h"

class YStream;
class YTextCodec;

// Writes text to a stream through a codec and a write buffer, so the stream sees one call per
// buffer-full: the counterpart of YTextReader.
class YTextWriter {
 public:
  // Writes the codec's header (the UTF-16 byte-order mark; nothing for UTF-8) before any text.
  YTextWriter(YStream& target, const YTextCodec& codec, std::int32_t capacity = YWriteBuffer::kDefaultCapacity);
  YTextWriter(const YTextWriter&) = delete;
  YTextWriter& operator=(const YTextWriter&) = delete;

  void Write(const YString& text);
  // The text, then LF.
  void WriteLine(const YString& text);
  // Writes what the buffer still holds; a failure of the stream reaches the caller. A writer that
  // is destroyed without Close writes it too, but cannot report a failure.
  void Close() { buffer.Flush(); }

 private:
  YWriteBuffer buffer;
  const YTextCodec& codec;
};
