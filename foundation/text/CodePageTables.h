#pragma once

#include <cstdint>

// A single-byte code page: its name and aliases (the unused ones null), and the UTF-16 unit of each
// byte 0x80..0xFF (0x00..0x7F are ASCII). U+FFFD marks a byte the page does not assign.
struct CodePageData {
  const char* names[7];
  std::uint16_t table[128];
};

inline constexpr int kCodePageCount = 28;
inline constexpr std::uint16_t kUnassignedUnit = 0xFFFD;
extern const CodePageData kCodePages[kCodePageCount];
