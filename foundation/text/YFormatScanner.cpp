#include "foundation/text/YFormatScanner.h"

#include <algorithm>

#include "foundation/system/YException.h"
#include "foundation/text/AsciiUnits.h"
#include "foundation/text/YFormatter.h"

namespace {

// Blanks, tabs, line breaks and the other control units: one blank in a pattern stands for any
// run of them.
bool IsSpace(char16_t unit) { return unit >= 1 && unit <= 32; }

// Both texts end at their first unit 0, which the terminator guarantees, so no index ever passes
// a text's length.

// An optional "-" and digits from at most three units, as placeholder numbers are written.
std::int32_t ReadPlaceholderNumber(const YString& pattern, std::int32_t& p) {
  const std::int32_t end = p + 3;
  const bool negative = pattern[p] == u'-';
  if (negative) ++p;
  std::int32_t value = 0;
  while (p < end && IsAsciiDigit(pattern[p])) value = 10 * value + (pattern[p++] - u'0');
  return negative ? -value : value;
}

// Skips the optional "-" and up to two digits after ".", "0" or a blank in a placeholder's options.
void SkipSpecificationNumber(const YString& pattern, std::int32_t& p) {
  if (pattern[p] == u'-') ++p;
  for (std::int32_t i = 0; i < 2 && IsAsciiDigit(pattern[p]); ++i) ++p;
}

}  // namespace

YFormatScanner::YFormatScanner(YString pattern, const YString& input) : input(input) { Match(pattern); }

void YFormatScanner::Match(const YString& pattern) {
  std::int32_t p = 0;
  std::int32_t i = 0;
  for (;;) {
    char16_t unit = pattern[p];
    if (unit == 0 || input[i] == 0) return;
    if (unit == u'{' && pattern[p + 1] == u'{') {
      if (input[i] != u'{') return;
      p += 2;
      ++i;
      continue;
    }
    if (unit == u'{') {
      ++p;
      const std::int32_t number = ReadPlaceholderNumber(pattern, p);
      ++placeholdersMet;
      Slot ignored;
      Slot* slot = &ignored;
      if (number >= 0 && number < kSlotCount) slot = &slots[number];
      for (;;) {
        const char16_t spec = pattern[p];
        if (spec == 0) throw YException("Formatting string ends in an argument specification.");
        ++p;
        if (spec == u'}') break;
        if (spec == u'+') {
          slot->flags |= kSignShown;
        } else if (spec == u'x') {
          slot->flags |= kHexadecimal;
        } else if (spec == u'.' || spec == u'0' || spec == u' ') {
          SkipSpecificationNumber(pattern, p);
        }
      }
      // The piece runs to the unit that follows the placeholder in the pattern, or to white space
      // when white space or the end follows it.
      const char16_t next = pattern[p];
      const std::int32_t start = i;
      if (next <= 32) {
        while (input[i] > 32) ++i;
      } else {
        while (input[i] != 0 && input[i] != next) ++i;
      }
      slot->text = input.Mid(start, i - start);
      continue;
    }
    // "}" makes the unit after it literal.
    if (unit == u'}') {
      unit = pattern[++p];
      if (unit == 0) return;
    }
    if (IsSpace(unit)) {
      if (!IsSpace(input[i])) return;
      while (IsSpace(pattern[p])) ++p;
      while (IsSpace(input[i])) ++i;
      if (input[i] == 0) return;
      continue;
    }
    if (input[i] != unit) return;
    ++p;
    ++i;
  }
}

const YFormatScanner::Slot* YFormatScanner::NextSlot() const {
  return readIndex < std::min(placeholdersMet, kSlotCount) ? &slots[readIndex] : nullptr;
}

bool YFormatScanner::ReadInteger(std::uint64_t& value) {
  const Slot& slot = slots[readIndex];
  const bool hexadecimal = (slot.flags & kHexadecimal) != 0;
  const YString& text = slot.text;
  std::int32_t k = 0;
  const bool negative = text[k] == u'-';
  if (negative) ++k;
  std::uint64_t magnitude = 0;
  while (hexadecimal ? IsHexDigit(text[k]) : IsAsciiDigit(text[k])) {
    magnitude = magnitude * (hexadecimal ? 16 : 10) + static_cast<std::uint32_t>(HexDigitValue(text[k++]));
  }
  value = negative ? 0 - magnitude : magnitude;
  return k > 0;
}

YFormatScanner& YFormatScanner::ReadInt64(std::int64_t& out) {
  if (NextSlot() == nullptr) return *this;
  std::uint64_t value = 0;
  ReadInteger(value);
  out = static_cast<std::int64_t>(value);
  ++readIndex;
  return *this;
}

template <class Integer>
YFormatScanner& YFormatScanner::ReadNarrowInteger(Integer& out) {
  if (NextSlot() == nullptr) return *this;
  std::uint64_t value = 0;
  const bool taken = ReadInteger(value);
  out = static_cast<Integer>(value);
  if (taken) {
    ++readIndex;
  } else {
    placeholdersMet = readIndex;
  }
  return *this;
}

YFormatScanner& YFormatScanner::ReadInt(std::int32_t& out) { return ReadNarrowInteger(out); }
YFormatScanner& YFormatScanner::ReadInt16(std::int16_t& out) { return ReadNarrowInteger(out); }
YFormatScanner& YFormatScanner::ReadInt8(std::int8_t& out) { return ReadNarrowInteger(out); }

YFormatScanner& YFormatScanner::ReadDouble(double& out) {
  if (const Slot* slot = NextSlot()) {
    out = StringToDouble(slot->text);
    ++readIndex;
  }
  return *this;
}

YFormatScanner& YFormatScanner::ReadFloat(float& out) {
  if (const Slot* slot = NextSlot()) {
    out = static_cast<float>(StringToDouble(slot->text));
    ++readIndex;
  }
  return *this;
}
