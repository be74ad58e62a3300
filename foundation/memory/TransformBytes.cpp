#include "foundation/memory/TransformBytes.h"

void TransformBytes(std::uint8_t* bytes, std::int32_t count, std::uint8_t* state) {
  // state * 5 + 0x3B modulo 256 runs through all 256 values (odd increment, multiplier 1 mod 4),
  // so the key stream repeats only every 256 bytes.
  std::uint8_t key = *state;
  for (std::int32_t i = 0; i < count; ++i) {
    key = static_cast<std::uint8_t>(key * 5 + 0x3B);
    bytes[i] ^= key;
  }
  *state = key;
}
