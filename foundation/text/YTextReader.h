#pragma once

#include <cstdint>

#include "foundation/memory/YBuffer.h"
#include "foundation/text/YString.h"

class YStream;
class YTextCodec;

// Delivers a stream's text line by line: a read buffer over the stream and the codec that turns its
// bytes into lines. The codec may be exchanged between two lines (an XML encoding declaration).
class YTextReader {
 public:
  static constexpr std::int32_t kDefaultCapacity = 1024;

  // Runs the codec's header step on the stream (the UTF-16 byte-order mark) before any line.
  YTextReader(YStream& source, const YTextCodec& codec, std::int32_t capacity = kDefaultCapacity);
  YTextReader(const YTextReader&) = delete;
  YTextReader& operator=(const YTextReader&) = delete;

  // False once the data has ended and no unit was left for a last line.
  bool ReadLine(YString& line);
  void SetCodec(const YTextCodec& newCodec) { codec = &newCodec; }
  const YTextCodec& GetCodec() const { return *codec; }

  // The byte source of the codecs' line readers: the next byte, refilling the buffer from the
  // stream when it is used up. Raises "No more data in source stream." when the stream has nothing
  // more; the codecs treat that, and every read failure of the stream, as the end of the data.
  std::uint8_t NextByte() {
    if (position == count) Refill();
    return buffer.GetData()[position++];
  }

 private:
  void Refill();

  YStream& source;
  const YTextCodec* codec;
  YBuffer buffer;
  std::int32_t count = 0;
  std::int32_t position = 0;
};
