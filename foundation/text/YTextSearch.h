#pragma once

#include <cstdint>

#include "foundation/text/YString.h"

// One pattern prepared for searching many texts (preset names and infos, parameter names of old
// presets): the quick-search rule, which looks at the unit just behind the window to decide how
// far to move. Accents are folded on both sides ('É' finds 'e'); without case sensitivity A to Z
// are lowered too.
class YTextSearch {
 public:
  YTextSearch(const YString& pattern, bool caseSensitive);

  // The index of the first occurrence at or after start (a negative start counts as 0), or -1.
  // An empty pattern is found at start.
  std::int32_t Find(const YString& text, std::int32_t start) const;

 private:
  template <class Unit>
  std::int32_t FindIn(const Unit* text, std::int32_t length, std::int32_t start) const;
  char16_t Fold(char16_t unit) const;

  bool caseSensitive;
  // Folded units. The shift table is indexed by their low byte, which can only shorten a shift
  // (several units share an entry, the smallest shift wins), so no occurrence is ever skipped.
  YString pattern;
  std::int32_t shift[256];
};
