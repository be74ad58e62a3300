#pragma once

#include <cstdint>

#include "foundation/text/YString.h"

// The sequence rules every UTF-8 reader and writer of the framework is built from: UTF-16
// surrogate pairs, the UTF-8 form of one code point and the strict reading of one sequence.

constexpr bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
constexpr bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
constexpr std::uint32_t ComposeSurrogates(char16_t high, char16_t low) {
  return 0x10000 + ((high - 0xD800u) << 10) + (low - 0xDC00u);
}

// Stores the code point as one unit or as a surrogate pair; returns the count.
inline std::int32_t PutUTF16(std::uint32_t codePoint, char16_t* units) {
  if (codePoint < 0x10000) {
    units[0] = static_cast<char16_t>(codePoint);
    return 1;
  }
  const std::uint32_t offset = codePoint - 0x10000;
  units[0] = static_cast<char16_t>(0xD800 + (offset >> 10));
  units[1] = static_cast<char16_t>(0xDC00 + (offset & 0x3FF));
  return 2;
}

// The one to four bytes of the code point through put(byte).
template <class Put>
void PutUTF8(std::uint32_t codePoint, Put& put) {
  if (codePoint < 0x80) {
    put(static_cast<std::uint8_t>(codePoint));
  } else if (codePoint < 0x800) {
    put(static_cast<std::uint8_t>(0xC0 + (codePoint >> 6)));
    put(static_cast<std::uint8_t>(0x80 + (codePoint & 0x3F)));
  } else if (codePoint < 0x10000) {
    put(static_cast<std::uint8_t>(0xE0 + (codePoint >> 12)));
    put(static_cast<std::uint8_t>(0x80 + ((codePoint >> 6) & 0x3F)));
    put(static_cast<std::uint8_t>(0x80 + (codePoint & 0x3F)));
  } else {
    put(static_cast<std::uint8_t>(0xF0 + (codePoint >> 18)));
    put(static_cast<std::uint8_t>(0x80 + ((codePoint >> 12) & 0x3F)));
    put(static_cast<std::uint8_t>(0x80 + ((codePoint >> 6) & 0x3F)));
    put(static_cast<std::uint8_t>(0x80 + (codePoint & 0x3F)));
  }
}

// The length of the strictly valid sequence at data, of at most `available` bytes, with its code
// point; 0 when there is none: no overlong form, surrogate, code point above U+10FFFF or cut-off
// sequence.
std::int32_t ReadStrictUTF8(const std::uint8_t* data, std::int64_t available, std::uint32_t& codePoint);

// What reading a text as code points does with a surrogate that has no partner.
enum class UnpairedSurrogate {
  // Skipped; an unpaired high surrogate takes the unit after it along (stored texts rely on that).
  Drop,
  // Read as U+FFFD, for text a person reads.
  Replace,
};

// Every code point of the text through put(code point); a borrowed 8-bit text gives each byte as
// its own code point.
template <class Put>
void ForEachCodePoint(const YString& text, UnpairedSurrogate unpaired, Put&& put) {
  const std::int32_t length = text.GetLength();
  if (text.IsBorrowed()) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.GetBorrowedText());
    for (std::int32_t i = 0; i < length; ++i) put(std::uint32_t{bytes[i]});
    return;
  }
  const char16_t* units = text.GetUnits();
  for (std::int32_t i = 0; i < length; ++i) {
    const char16_t unit = units[i];
    if (IsHighSurrogate(unit) && i + 1 < length && IsLowSurrogate(units[i + 1])) {
      put(ComposeSurrogates(unit, units[i + 1]));
      ++i;
    } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
      if (unpaired == UnpairedSurrogate::Replace) {
        put(std::uint32_t{0xFFFD});
      } else if (IsHighSurrogate(unit)) {
        ++i;
      }
    } else {
      put(std::uint32_t{unit});
    }
  }
}
