#pragma once

#include <cstdint>

// Sets or clears the bits of the mask in a byte of flags.
inline void SetByteBits(std::uint8_t& byte, std::uint8_t mask, bool on) {
  byte = std::uint8_t(on ? byte | mask : byte & ~mask);
}
