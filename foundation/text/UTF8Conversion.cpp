#include "foundation/text/UTF8Conversion.h"

#include <new>

#include "foundation/text/UTF8Sequences.h"

YBuffer ConvertToUTF8(const YString& text, bool terminate, bool strict) {
  // Three bytes per unit cover every case (a pair is two units for four bytes), plus a terminator.
  YBuffer bytes;
  bytes.SetSize(3 * static_cast<std::int64_t>(text.GetLength()) + 1);
  std::uint8_t* out = bytes.GetData();
  std::int64_t written = 0;
  EncodeUTF8(text, strict, [out, &written](std::uint8_t byte) { out[written++] = byte; });
  if (terminate) out[written++] = 0;
  bytes.SetSize(written);
  return bytes;
}

YString DecodeUTF8(const std::uint8_t* data, std::int64_t size, bool exact) {
  // Every byte gives at most one unit: a pair takes four bytes, U+0001 at least two.
  YString text;
  if (size <= 0) return text;
  if (size > YString::kMaxLength) throw std::bad_alloc();
  text.Resize(static_cast<std::int32_t>(size));
  char16_t* out = text.GetWritableUnits();
  std::int32_t length = 0;
  UTF8Decoder decoder;
  decoder.dropByteOrderMark = !exact;
  for (std::int64_t i = 0; i < size; ++i) {
    const std::uint8_t byte = data[i];
    if (byte < 0x80 && !decoder.InSequence()) {
      if (byte == 0 && !exact) break;
      out[length++] = byte;
      continue;
    }
    length += decoder.Feed(byte, out + length);
  }
  // A sequence cut off by the end of the data is dropped.
  text.SetLength(length);
  return text;
}

bool IsValidUTF8(const std::uint8_t* data, std::int64_t size) {
  std::uint32_t codePoint;
  for (std::int64_t i = 0; i < size;) {
    const std::int32_t length = ReadStrictUTF8(data + i, size - i, codePoint);
    if (length == 0) return false;
    i += length;
  }
  return true;
}
