#pragma once

#include <cstdint>

#include "foundation/text/Folding.h"
#include "foundation/text/YString.h"

// The folded comparisons of whole strings. Kept apart from the primitives, which the string itself
// is built on.

// A string's text as the primitives take it.
template <int N>
FoldText FoldTextOf(const YStringT<N>& text) {
  return text.IsBorrowed() ? FoldText(text.GetBorrowedText()) : FoldText(text.GetUnits());
}

// Whole-text accent-only comparison (case kept), as variant texts and renames use it.
std::int32_t CompareStringsNoAccent(const YString& first, const YString& second);
// Whole-text natural order, with the signature of the string-list sort's compare operation.
std::int32_t CompareStringsNatural(const YString& first, const YString& second);

// The index of the first item name equal to text (accents and case folded), or -1. The names are
// constant 8-bit texts, borrowed for the comparison.
std::int32_t FindItemIndex(const char* const* itemNames, std::int32_t itemCount, const YString& text);
