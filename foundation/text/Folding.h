#pragma once

#include <cstdint>

// Names, keys, keywords and extensions compare the way a user reads them: accents and ASCII case
// folded ('É' equals 'e'). Every primitive reads 8-bit units as their unsigned value, so a borrowed
// text and its UTF-16 copy compare equal and order alike.

// The base letter of an accented unit (the first code point of its canonical decomposition);
// units below U+00C0 and units without a decomposition are returned unchanged.
char16_t CharRemoveAccent(char16_t unit);
inline char16_t CharFoldCase(char16_t unit) { return unit >= u'A' && unit <= u'Z' ? unit + 32 : unit; }
inline char16_t CharFold(char16_t unit) { return CharFoldCase(CharRemoveAccent(unit)); }
// The byte an 8-bit copy keeps for a unit: units below 256 as they are, others as the low byte of
// their base letter (or of themselves when they have none).
inline std::uint8_t CharToEightBit(char16_t unit) {
  return static_cast<std::uint8_t>(unit < 256 ? unit : CharRemoveAccent(unit));
}

// A zero-terminated text in either storage width.
struct FoldText {
  FoldText(const char* text) : narrow(text) {}
  FoldText(const char16_t* text) : wide(text) {}
  const char* narrow = nullptr;
  const char16_t* wide = nullptr;
};

// Compare at most `limit` units; the result is the difference of the first differing folded
// units (unsigned 16-bit values), 0 when equal or when the limit is 0 or less.
std::int32_t CompareNoCase(FoldText first, FoldText second, std::int32_t limit);
std::int32_t CompareNoAccent(FoldText first, FoldText second, std::int32_t limit);
// Natural order: runs of '0'-'9', '+' and '-' at the start, after white space or right after
// another run compare by value ('Track 9' before 'Track 10'); the rest compares fully folded.
std::int32_t CompareNatural(FoldText first, FoldText second, std::int32_t limit);
