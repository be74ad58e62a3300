#pragma once

#include <cstdint>

// The running key every transformed stream starts from.
inline constexpr std::uint8_t kTransformInitialState = 0xA5;
// After each byte the key moves on: key = (key + addend) XOR mask. With an odd addend and an even
// mask the key runs through all 256 values before it repeats. Stored resource libraries are read
// back with these same constants, so they never change.
inline constexpr std::uint8_t kTransformKeyAddend = 0x3B;
inline constexpr std::uint8_t kTransformKeyMask = 0xA6;

// XORs `count` bytes in place with a running one-byte key, which advances by a fixed rule per byte,
// independent of the data, and is left in *state for the next piece. Applying it twice from the
// same starting state restores the bytes, so one routine both scrambles and unscrambles. The
// byte-scrambling slot of the vector-kernel table runs this same rule.
void TransformBytes(std::uint8_t* bytes, std::int32_t count, std::uint8_t* state);
