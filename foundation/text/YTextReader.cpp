/*
 * Runs the codec's header step once, then feeds its line reader from a buffer that Refill loads.
 */
#include "foundation/text/YTextReader.h"

#include "foundation/streams/YStream.h"
#include "foundation/text/YTextCodec.h"

YTextReader::YTextReader(YStream& source, const YTextCodec& codec, std::int32_t capacity)
    : source(source), codec(&codec) {
  // A zero-size read would look like the end of the data.
  buffer.SetSize(capacity > 0 ? capacity : 1);
  codec.ReadHeader(source);
}

bool YTextReader::ReadLine(YString& line) { return codec->ReadLine(*this, line); }

void YTextReader::Refill() {
  // Emptied before the read, so after a failed read the next NextByte tries the stream again.
  position = 0;
  count = 0;
  const std::int64_t got = source.Read(buffer.GetData(), buffer.GetSize());
  if (got <= 0) ThrowNoMoreData();
  count = static_cast<std::int32_t>(got);
}
