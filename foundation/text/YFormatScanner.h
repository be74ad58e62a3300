#pragma once

#include <cstdint>

#include "foundation/text/YString.h"

// The reverse of YFormatter: cuts an input text into the pieces that stand where a pattern's
// placeholders stand, then reads them back as numbers in placeholder-number order:
//   std::int32_t x = 0, y = 0;
//   YFormatScanner("{0},{1}", text).ReadInt(x).ReadInt(y);
// A blank in the pattern matches any run of units 1 to 32; "x" in a placeholder reads its piece
// as hexadecimal. An input that stops matching leaves only the pieces captured so far, and a
// reader with nothing left to read leaves its output unchanged, so callers preset defaults.
//
// Patterns also come from stored data: placeholders numbered outside 0..31 capture into no slot,
// and reads never go beyond the slots.
class YFormatScanner {
 public:
  static constexpr std::int32_t kSlotCount = 32;

  // Matches at once. Raises (code 0) when the pattern ends inside a placeholder.
  YFormatScanner(YString pattern, const YString& input);

  // An optional "-" and decimal (or hexadecimal) digits; the value wraps in the output's width.
  // When the piece holds neither, ReadInt, ReadInt16 and ReadInt8 write 0 and stop every later
  // read; ReadInt64 writes 0 and goes on.
  YFormatScanner& ReadInt64(std::int64_t& out);
  YFormatScanner& ReadInt(std::int32_t& out);
  YFormatScanner& ReadInt16(std::int16_t& out);
  YFormatScanner& ReadInt8(std::int8_t& out);
  // StringToDouble of the piece: "," counts as the decimal separator.
  YFormatScanner& ReadDouble(double& out);
  YFormatScanner& ReadFloat(float& out);

  // How many placeholders the matching reached (lowered when an integer read finds no number).
  std::int32_t GetPlaceholdersMet() const { return placeholdersMet; }

 private:
  enum Flags : std::uint8_t { kHexadecimal = 1, kSignShown = 2 };
  struct Slot {
    YString text;
    std::uint8_t flags = 0;
  };

  void Match(const YString& pattern);
  const Slot* NextSlot() const;
  // The value of the next piece, and whether any unit of it was taken.
  bool ReadInteger(std::uint64_t& value);
  template <class Integer>
  YFormatScanner& ReadNarrowInteger(Integer& out);

  Slot slots[kSlotCount];
  YString input;
  std::int32_t placeholdersMet = 0;
  std::int32_t readIndex = 0;
};
