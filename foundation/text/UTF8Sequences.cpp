#include "foundation/text/UTF8Sequences.h"

std::int32_t ReadStrictUTF8(const std::uint8_t* data, std::int64_t available, std::uint32_t& codePoint) {
  if (available <= 0) return 0;
  const std::uint8_t lead = data[0];
  if (lead < 0x80) {
    codePoint = lead;
    return 1;
  }
  // The range of the first continuation byte excludes overlong forms, surrogates and code points
  // above U+10FFFF; later continuation bytes are always 0x80..0xBF.
  std::int32_t length;
  std::uint8_t low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    codePoint = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    codePoint = lead & 0x0Fu;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    codePoint = lead & 0x07u;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (available < length) return 0;
  for (std::int32_t i = 1; i < length; ++i) {
    const std::uint8_t next = data[i];
    if (next < low || next > high) return 0;
    low = 0x80;
    high = 0xBF;
    codePoint = (codePoint << 6) | (next & 0x3Fu);
  }
  return length;
}
