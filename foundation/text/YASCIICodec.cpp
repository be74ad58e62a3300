/*
 * Converts between bytes and UTF-16 text at one byte per unit, through a single shared codec that
 * adds no fields of its own. Decode and ReadLine widen bytes to units, while Encode and Write
 * narrow units, by different rules for those above 255.
 */
#include "foundation/text/YASCIICodec.h"

#include <cstring>

#include "foundation/streams/YWriteBuffer.h"
#include "foundation/text/AppendGenerated.h"

const YASCIICodec& YASCIICodec::Get() {
  static constinit const YASCIICodec codec{};
  return codec;
}

YString YASCIICodec::Decode(const YBuffer& bytes) const {
  const auto* data = reinterpret_cast<const char*>(bytes.GetData());
  const std::size_t size = bytes.GetSize() > 0 ? static_cast<std::size_t>(bytes.GetSize()) : 0;
  // A zero byte ends the text.
  const void* zero = size > 0 ? std::memchr(data, 0, size) : nullptr;
  const std::size_t length = zero != nullptr ? static_cast<const char*>(zero) - data : size;
  YString text;
  if (length == 0) return text;
  // The cast through unsigned char prevents sign extension: byte 0xE9 becomes U+00E9, where a
  // signed char would give 0xFFE9.
  AppendGenerated(text, static_cast<std::int64_t>(length),
                  [data](std::int32_t i) -> char16_t { return static_cast<unsigned char>(data[i]); });
  return text;
}

YBuffer YASCIICodec::Encode(const YString& text, bool terminate) const { return ConvertToEightBit(text, terminate); }

bool YASCIICodec::ReadLine(YTextReader& reader, YString& line) const {
  return GatherLine(reader, line, [](YTextReader& source, char16_t* units) {
    units[0] = source.NextByte();
    return 1;
  });
}

void YASCIICodec::Write(YWriteBuffer& out, const YString& text) const {
  // Adds no terminator. The cast drops the high byte: U+0151 goes out as 0x51, 'Q'.
  for (std::int32_t i = 0; i < text.GetLength(); ++i) out.PutByte(static_cast<std::uint8_t>(text[i]));
}

YBuffer ConvertToEightBit(const YString& text, bool terminate) {
  YBuffer bytes = text.ToCharBuffer(terminate);
  // A borrowed text comes back referring to the constant; callers own what they get.
  if (bytes.IsExternal()) return YBuffer(bytes);
  return bytes;
}
