#pragma once

#include <string>
#include <string_view>

#include "foundation/text/YString.h"

// The help-to-HTML steps scan UTF-16 units directly: a string view is far quicker to search than
// indexing a YString unit by unit.
inline std::u16string ToUnits(const YString& text) {
  std::u16string units(static_cast<std::size_t>(text.GetLength()), u'\0');
  for (std::int32_t i = 0; i < text.GetLength(); ++i) units[static_cast<std::size_t>(i)] = text[i];
  return units;
}

inline YString FromUnits(const std::u16string& units) {
  return YString::FromUnits(units.data(), static_cast<std::int32_t>(units.size()));
}

inline char16_t LowerAscii(char16_t unit) {
  return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit + 32) : unit;
}

// Whether `lower` (lower-case ASCII) stands at `at`, ASCII letters compared without case.
inline bool MatchesLowerAscii(std::u16string_view text, std::size_t at, std::string_view lower) {
  if (text.size() - at < lower.size()) return false;
  for (std::size_t i = 0; i < lower.size(); ++i) {
    if (LowerAscii(text[at + i]) != static_cast<char16_t>(lower[i])) return false;
  }
  return true;
}
