#include "storage/files/FileNames.h"

#include <cstdint>
#include <cstring>

#include "foundation/text/YUTF8Codec.h"

SystemPath::SystemPath(const YString& path) : valid(true) {
  for (std::int32_t i = 0; i < path.GetLength(); ++i) {
    if (path[i] == 0) {
      valid = false;
      return;
    }
  }
  bytes = ConvertToUTF8(path, true);
}

const char* SystemPath::Get() const {
  return valid && bytes.GetSize() > 0 ? reinterpret_cast<const char*>(bytes.GetData()) : "";
}

namespace {

// The length and code point of a strictly valid UTF-8 sequence at text, or 0 when there is none.
std::int32_t ValidSequence(const std::uint8_t* text, std::uint32_t& codePoint) {
  const std::uint8_t lead = text[0];
  std::int32_t length;
  std::uint32_t minimum;
  if (lead < 0x80) {
    codePoint = lead;
    return 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, minimum = 0x80, codePoint = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, minimum = 0x800, codePoint = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, minimum = 0x10000, codePoint = lead & 0x07u;
  } else {
    return 0;
  }
  for (std::int32_t i = 1; i < length; ++i) {
    // A zero terminator fails this test too, so nothing past the end is read.
    if ((text[i] & 0xC0) != 0x80) return 0;
    codePoint = (codePoint << 6) | (text[i] & 0x3Fu);
  }
  if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return 0;
  if (codePoint > 0x10FE00 && codePoint <= 0x10FEFF) return 0;
  return length;
}

}  // namespace

YString DecodeSystemName(const char* name) {
  const auto* text = reinterpret_cast<const std::uint8_t*>(name);
  const std::size_t size = std::strlen(name);
  YString result;
  // At most one unit per byte for the first three byte lengths, two per four-byte sequence or
  // per escaped byte: twice the byte count is always enough.
  result.Resize(static_cast<std::int32_t>(2 * size));
  char16_t* units = result.GetWritableUnits();
  std::int32_t count = 0;
  for (std::size_t at = 0; at < size;) {
    std::uint32_t codePoint;
    std::int32_t length = ValidSequence(text + at, codePoint);
    if (length == 0) {
      codePoint = 0x10FE00u + text[at];
      length = 1;
    }
    at += static_cast<std::size_t>(length);
    if (codePoint >= 0x10000) {
      const std::uint32_t offset = codePoint - 0x10000;
      units[count++] = static_cast<char16_t>(0xD800 + (offset >> 10));
      units[count++] = static_cast<char16_t>(0xDC00 + (offset & 0x3FF));
    } else {
      units[count++] = static_cast<char16_t>(codePoint);
    }
  }
  result.SetLength(count);
  return result;
}
