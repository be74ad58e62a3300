#include "foundation/memory/TransformBytes.h"

void TransformBytes(std::uint8_t* bytes, std::int32_t count, std::uint8_t* state) {
  std::uint8_t key = *state;
  for (std::int32_t i = 0; i < count; ++i) {
    bytes[i] ^= key;
    key = static_cast<std::uint8_t>(static_cast<std::uint8_t>(key + kTransformKeyAddend) ^ kTransformKeyMask);
  }
  *state = key;
}
