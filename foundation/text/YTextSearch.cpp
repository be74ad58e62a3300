/*
 * Folds a pattern once into units and a shift table, which Find then uses on texts stored either
 * as single bytes or as 16-bit units.
 */
#include "foundation/text/YTextSearch.h"

#include <algorithm>
#include <iterator>

#include "foundation/text/Folding.h"

YTextSearch::YTextSearch(const YString& text, bool caseSensitive) : caseSensitive(caseSensitive) {
  const std::int32_t n = text.GetLength();
  pattern.Resize(n);
  char16_t* units = pattern.GetWritableUnits();
  for (std::int32_t i = 0; i < n; ++i) units[i] = Fold(text[i]);
  pattern.SetLength(n);
  // A unit absent from the pattern moves the window wholly past it, by n + 1. For "abcab" the
  // table gives a 2, b 1, c 3 and other entries 6.
  std::fill(std::begin(shift), std::end(shift), n + 1);
  // A later occurrence of a unit overwrites an earlier one: the shift aligns the rightmost.
  for (std::int32_t i = 0; i < n; ++i) shift[units[i] & 0xFF] = n - i;
}

char16_t YTextSearch::Fold(char16_t unit) const {
  const char16_t base = CharRemoveAccent(unit);
  return caseSensitive ? base : CharFoldCase(base);
}

std::int32_t YTextSearch::Find(const YString& text, std::int32_t start) const {
  start = std::max(start, 0);
  if (text.IsBorrowed()) {
    // The unsigned cast keeps bytes from 0x80 up from turning negative before they are folded.
    return FindIn(reinterpret_cast<const unsigned char*>(text.GetBorrowedText()), text.GetLength(), start);
  }
  return FindIn(text.GetUnits(), text.GetLength(), start);
}

template <class Unit>
std::int32_t YTextSearch::FindIn(const Unit* text, std::int32_t length, std::int32_t start) const {
  const std::int32_t n = pattern.GetLength();
  // Also catches a pattern longer than the text. An empty pattern matches up to start == length,
  // not beyond.
  if (start > length - n) return -1;
  if (n == 0) return start;
  const char16_t* units = pattern.GetUnits();
  for (std::int32_t k = start; k <= length - n;) {
    std::int32_t i = 0;
    while (i < n && Fold(text[k + i]) == units[i]) ++i;
    if (i == n) return k;
    // No unit lies behind the last window, so reading text[k + n] would run past the end.
    if (k + n >= length) break;
    k += shift[Fold(text[k + n]) & 0xFF];
  }
  return -1;
}
