/*
 * Converts between 16-bit units and byte pairs, low byte first, for whole buffers and for
 * line-wise streams. Decode and Encode work on memory and neither expect nor add a mark. For
 * streams, ReadHeader must consume the mark before ReadLine, or it would be read as the first
 * unit.
 */
#include "foundation/text/YUTF16Codec.h"

#include "foundation/streams/YStream.h"
#include "foundation/streams/YWriteBuffer.h"
#include "foundation/text/AppendGenerated.h"

const YUTF16Codec& YUTF16Codec::Get() {
  static constinit const YUTF16Codec codec{};
  return codec;
}

YString YUTF16Codec::Decode(const YBuffer& bytes) const {
  // An odd last byte is ignored: 7 bytes hold 3 units.
  const std::int64_t count = bytes.GetSize() / 2;
  const std::uint8_t* data = bytes.GetData();
  std::int64_t length = 0;
  // A zero unit ends the text.
  while (length < count && (data[2 * length] | data[2 * length + 1]) != 0) ++length;
  YString text;
  if (length == 0) return text;
  AppendGenerated(text, length,
                  [data](std::int32_t i) { return static_cast<char16_t>(data[2 * i] | data[2 * i + 1] << 8); });
  return text;
}

YBuffer YUTF16Codec::Encode(const YString& text, bool terminate) const {
  const std::int32_t length = text.GetLength();
  YBuffer bytes;
  // Widened before doubling, so a long text cannot overflow 32 bits. Three units with a terminator
  // take 8 bytes.
  bytes.SetSize(2 * (static_cast<std::int64_t>(length) + (terminate ? 1 : 0)));
  std::uint8_t* out = bytes.GetData();
  for (std::int32_t i = 0; i < length; ++i) {
    const char16_t unit = text[i];
    out[2 * i] = static_cast<std::uint8_t>(unit);
    out[2 * i + 1] = static_cast<std::uint8_t>(unit >> 8);
  }
  if (terminate) out[2 * length] = out[2 * length + 1] = 0;
  return bytes;
}

void YUTF16Codec::ReadHeader(YStream& source) const {
  std::uint8_t mark[2];
  // Read one byte at a time, so a stream that delivers less than asked cannot leave the mark half
  // filled.
  for (std::uint8_t& byte : mark) {
    if (source.Read(&byte, 1) != 1) ThrowReadError();
  }
  if (mark[0] != 0xFF || mark[1] != 0xFE) throw YException("Invalid UTF8 header.");
}

void YUTF16Codec::WriteHeader(YStream& target) const {
  static const std::uint8_t mark[2] = {0xFF, 0xFE};
  target.Write(mark, 2);
}

bool YUTF16Codec::ReadLine(YTextReader& reader, YString& line) const {
  return GatherLine(reader, line, [](YTextReader& source, char16_t* units) {
    // The two bytes of a unit may come from two refills.
    const std::uint8_t low = source.NextByte();
    units[0] = static_cast<char16_t>(low | source.NextByte() << 8);
    return 1;
  });
}

void YUTF16Codec::Write(YWriteBuffer& out, const YString& text) const {
  for (std::int32_t i = 0; i < text.GetLength(); ++i) {
    const char16_t unit = text[i];
    const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(unit), static_cast<std::uint8_t>(unit >> 8)};
    out.PutRecord(bytes, 2);
  }
}
