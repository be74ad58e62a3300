#pragma once

#include <cstdint>

#include "foundation/graphics/YSize.h"
#include "foundation/text/YString.h"

// Builds one text from a format with numbered placeholders and a list of arguments:
//   StartFormat("Could not create plugin {0}.\n\nError: {1}").ArgString(name).ArgString(message)
// A placeholder "{N}" (N from 0 to 31) may carry "+" (always show the sign), "x" (hexadecimal),
// ".nn" (precision, 4 by default), "0nn" or " nn" (fill and width, integers only); any other unit
// inside it is skipped, so ":" and ";" serve as readable separators. "{{" gives "{", and "}"
// followed by any unit gives that unit.
//
// Formats also come from stored data (value formats in product definitions and skins), so nothing
// in a format can reach outside the slots: numbers outside 0..31 address no slot, widths are
// clamped to 62, precisions to 0..99, and arguments beyond the placeholders are ignored.
class YFormatter {
 public:
  static constexpr std::int32_t kSlotCount = 32;
  static constexpr std::int32_t kMaxWidth = 62;
  static constexpr std::int32_t kMaxPrecision = 99;
  static constexpr std::int32_t kDefaultPrecision = 4;

  // Raises (code 0) when the format ends inside a placeholder.
  explicit YFormatter(YString format);

  // Each argument fills the next slot, in the order of the placeholder numbers.
  YFormatter& ArgString(const YString& text);
  YFormatter& ArgInt(std::int64_t value);
  YFormatter& ArgUInt(std::uint64_t value);
  YFormatter& ArgDouble(double value);
  // The pair written "{0.6},{1.6}" (two integers and a comma), as the next string argument.
  YFormatter& ArgSize(YSize size);

  // The format with every argument passed so far in place; placeholders without an argument
  // leave nothing.
  const YString& GetResult() const { return result; }

 private:
  enum Flags : std::uint8_t { kHexadecimal = 1, kAlwaysSign = 2 };
  struct Slot {
    std::int32_t position = -1;  // unit index into the result; -1 while no placeholder uses it
    std::uint8_t flags = 0;
    std::uint8_t width = 0;
    char fill = ' ';
    std::uint8_t precision = kDefaultPrecision;
    // How many other placeholders stood at the same position before this one: their texts go in
    // front, so adjacent placeholders come out in format order whatever their numbers.
    std::uint8_t order = 0;
  };

  template <class Unit>
  void Parse(const Unit* format, std::int32_t length);
  YFormatter& ArgInteger(std::uint64_t magnitude, bool negative);
  template <class Unit>
  void Insert(const Unit* units, std::int32_t count);
  const Slot* NextSlot() const { return nextArgument < argumentCount ? &slots[nextArgument] : nullptr; }

  Slot slots[kSlotCount];
  YString result;
  std::int32_t argumentCount = 0;  // highest placeholder number seen, plus 1
  std::int32_t nextArgument = 0;
};

inline YFormatter StartFormat(YString format) { return YFormatter(static_cast<YString&&>(format)); }

// Digits of value in base 2 to 16 (upper-case), fill units in front up to width (at most 62), and
// "-" in front of the fill for a negative value: -5, width 4, fill '0' gives "-0005".
YString FormatInteger(std::int64_t value, std::int32_t base, std::int32_t width, char16_t fill);
// The prefix followed by the number in decimal ("BankName" and 3 give "BankName3"), in one piece of
// storage: numbered keys and item names are spelt at every save and load.
YString NumberedText(const YString& prefix, std::int64_t number);

// Precision 0: rounded to an integer, ties to even, within the signed 32-bit range (outside it:
// -2147483648). 1 to 9: fixed notation with that many decimals, magnitudes below 1e-6 shown as 0.
// 10 to 99: general notation with that many significant digits. "." whatever the host's locale.
YString FormatDouble(double value, std::int32_t precision);

// "0"-"9" and "A"-"F" for the low four bits of the value.
inline char16_t UpperHexDigit(std::uint32_t value) { return u"0123456789ABCDEF"[value & 15]; }
// 0 to 15 for "0"-"9", "A"-"F" and "a"-"f"; any other unit raises.
std::int32_t HexDigitValue(char16_t unit);
inline bool IsHexDigit(char16_t unit) {
  return (unit >= u'0' && unit <= u'9') || (unit >= u'A' && unit <= u'F') || (unit >= u'a' && unit <= u'f');
}
