#pragma once

#include <cstdio>
#include <ostream>
#include <string>

#include "foundation/text/YString.h"

// Readable test output for strings: ASCII as it stands, every other unit as \uXXXX.
template <int N>
std::string Printable(const YStringT<N>& text) {
  std::string out;
  for (std::int32_t i = 0; i < text.GetLength(); ++i) {
    const char16_t unit = text[i];
    if (unit >= 32 && unit < 127) {
      out += static_cast<char>(unit);
    } else {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(unit));
      out += escape;
    }
  }
  return out;
}

template <int N>
void PrintTo(const YStringT<N>& text, std::ostream* out) {
  *out << '"' << Printable(text) << '"';
}

// A UTF-16 string from a u"" literal, for tests.
inline YString Units(const char16_t* text) {
  std::int32_t length = 0;
  while (text[length] != 0) ++length;
  return YString::FromUnits(text, length);
}
