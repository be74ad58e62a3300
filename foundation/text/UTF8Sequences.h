#pragma once

#include <cstdint>

#include "foundation/text/YString.h"

// The sequence rules every UTF-8 reader and writer of the framework is built from: UTF-16
// surrogate pairs, the UTF-8 form of one code point, the strict reading of one sequence, and the
// forgiving decoder and the encoder that the codec and the plain conversions share.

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

// The forgiving decoder (broken sequences give U+0001, stray bytes are skipped), with its state
// between bytes, so a sequence may span buffer refills.
struct UTF8Decoder {
  std::uint32_t value = 0;
  std::int32_t pending = 0;  // continuation bytes still expected
  bool dropByteOrderMark = true;

  bool InSequence() const { return pending > 0; }

  // Takes one byte; stores the units it completes and returns their number (0 to 2).
  std::int32_t Feed(std::uint8_t byte, char16_t* units) {
    if (pending > 0) {
      if ((byte & 0xC0) != 0x80) {
        // The breaking byte is consumed with the broken sequence.
        pending = 0;
        units[0] = 1;
        return 1;
      }
      value = (value << 6) | (byte & 0x3Fu);
      return --pending > 0 ? 0 : Complete(units);
    }
    if (byte < 0x80) {
      units[0] = byte;
      return 1;
    }
    if (byte >= 0xC0 && byte <= 0xDF) {
      Start(byte & 0x1Fu, 1);
    } else if (byte >= 0xE0 && byte <= 0xEF) {
      Start(byte & 0x0Fu, 2);
    } else if (byte >= 0xF0 && byte <= 0xF7) {
      Start(byte & 0x07u, 3);
    }
    // Stray continuation bytes and 0xF8..0xFF are skipped.
    return 0;
  }

 private:
  void Start(std::uint32_t bits, std::int32_t continuations) {
    value = bits;
    pending = continuations;
  }

  std::int32_t Complete(char16_t* units) const {
    if (value == 0xFEFF && dropByteOrderMark) return 0;
    // Leads 0xF5..0xF7 give values above U+10FFFF, whose first unit lies past the high surrogates.
    return PutUTF16(value, units);
  }
};

// Every unit of the text through put(byte). Outside the strict form U+10FE01..U+10FEFF stand for
// the single bytes 0x01..0xFF.
template <class Put>
void EncodeUTF8(const YString& text, bool strict, Put put) {
  ForEachCodePoint(text, UnpairedSurrogate::Drop, [strict, &put](std::uint32_t codePoint) {
    if (!strict && codePoint >= 0x10FE01 && codePoint <= 0x10FEFF) {
      put(static_cast<std::uint8_t>(codePoint - 0x10FE00));
    } else {
      PutUTF8(codePoint, put);
    }
  });
}
