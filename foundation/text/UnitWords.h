#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

// Four UTF-16 units at a time as one 64-bit word, unit 0 in the low bits: the writers of 8-bit
// texts check and copy short texts a word a step.
namespace UnitWords {

static_assert(std::endian::native == std::endian::little, "unit 0 is taken from the low bits");

inline std::uint64_t Read(const char16_t* units) {
  std::uint64_t word;
  std::memcpy(&word, units, sizeof word);
  return word;
}

// Non-zero when a unit is 0: the lowest zero unit's top bit is set by the borrow.
inline std::uint64_t ZeroUnits(std::uint64_t word) {
  return (word - 0x0001000100010001u) & ~word & 0x8000800080008000u;
}

// The low byte of each unit, in order, into four bytes at out.
inline void PutLowBytes(std::uint64_t word, std::uint8_t* out) {
  const auto packed = static_cast<std::uint32_t>((word & 0xFFu) | ((word >> 8) & 0xFF00u) | ((word >> 16) & 0xFF0000u) |
                                                 ((word >> 24) & 0xFF000000u));
  std::memcpy(out, &packed, sizeof packed);
}

}  // namespace UnitWords
