#include "foundation/containers/YByteNameKey.h"

#include <cstring>

#include "foundation/text/OneAtATimeHash.h"

std::uint32_t YByteNameKey::Hash(const char* text) {
  // Bytes from 0x80 up count as 0xFF80 to 0xFFFF.
  return OneAtATimeHash(text, static_cast<std::int32_t>(std::strlen(text)), [](char byte) {
    const auto widened = static_cast<std::int16_t>(static_cast<signed char>(byte));
    return static_cast<std::uint32_t>(static_cast<std::uint16_t>(widened));
  });
}
