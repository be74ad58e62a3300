#include "storage/files/FileNames.h"

#include <cstdint>
#include <cstring>

#include "foundation/text/UTF8Sequences.h"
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
    std::int32_t length = ReadStrictUTF8(text + at, static_cast<std::int64_t>(size - at), codePoint);
    // The escaped bytes' own sequences are escaped byte by byte too, so they cannot be mistaken.
    if (length == 0 || (codePoint > 0x10FE00 && codePoint <= 0x10FEFF)) {
      codePoint = 0x10FE00u + text[at];
      length = 1;
    }
    at += static_cast<std::size_t>(length);
    count += PutUTF16(codePoint, units + count);
  }
  result.SetLength(count);
  return result;
}
