#pragma once

#include <cstdint>

// The running state every transformed piece starts from.
inline constexpr std::uint8_t kTransformInitialState = 0xA5;

// Rewrites `count` bytes in place, each combined with a running one-byte state that advances by a
// fixed rule per byte, independent of the data, and is left in *state for the next piece. Applying
// it twice from the same starting state restores the bytes, so one routine both scrambles and
// unscrambles. The byte-transform kernel of the vector-kernel table; this is its scalar body.
void TransformBytes(std::uint8_t* bytes, std::int32_t count, std::uint8_t* state);
