#include "foundation/containers/YByteNameKey.h"

std::uint32_t YByteNameKey::Hash(const char* text) {
  std::uint32_t h = 0;
  for (const char* c = text; *c != 0; ++c) {
    // Bytes from 0x80 up count as 0xFF80 to 0xFFFF.
    std::uint32_t unit = static_cast<std::uint16_t>(static_cast<std::int16_t>(static_cast<signed char>(*c)));
    if (unit >= 'A' && unit <= 'Z') unit += 32;
    h += unit;
    h += h << 10;
    h ^= h >> 6;
  }
  h += h << 3;
  h ^= h >> 11;
  h += h << 15;
  return h;
}
