#include "foundation/text/YFormatter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "foundation/math/Rounding.h"
#include "foundation/system/YException.h"

namespace {

// A sign, then 64 binary digits or up to 62 fill units and digits.
constexpr std::int32_t kIntegerTextSize = 66;
// A sign, 309 integer digits, the point and 9 decimals of the widest fixed text; general texts of
// 99 significant digits and an exponent are shorter.
constexpr std::int32_t kDoubleTextSize = 330;

char16_t Widen(char unit) { return static_cast<unsigned char>(unit); }
char16_t Widen(char16_t unit) { return unit; }

// An optional "-" and decimal digits from at most `limit` units at `index`, which moves past them.
// No digits give 0.
template <class Unit>
std::int32_t ReadNumber(const Unit* units, std::int32_t length, std::int32_t& index, std::int32_t limit) {
  const std::int32_t end = std::min(length, index + limit);
  const bool negative = index < end && units[index] == '-';
  if (negative) ++index;
  std::int32_t value = 0;
  while (index < end && units[index] >= '0' && units[index] <= '9') value = 10 * value + (units[index++] - '0');
  return negative ? -value : value;
}

std::int32_t WriteInteger(char16_t* out, std::uint64_t magnitude, bool negative, std::int32_t base, std::int32_t width,
                          char16_t fill) {
  base = std::clamp(base, 2, 16);
  width = std::clamp(width, 0, YFormatter::kMaxWidth);
  char16_t digits[64];
  std::int32_t digitCount = 0;
  do {
    digits[63 - digitCount++] = UpperHexDigit(magnitude % static_cast<std::uint32_t>(base));
    magnitude /= static_cast<std::uint32_t>(base);
  } while (magnitude != 0);
  std::int32_t count = 0;
  if (negative) out[count++] = u'-';
  for (std::int32_t i = digitCount; i < width; ++i) out[count++] = fill;
  std::memcpy(out + count, digits + 64 - digitCount, sizeof(char16_t) * digitCount);
  return count + digitCount;
}

std::uint64_t Magnitude(std::int64_t value) {
  // Unsigned negation also covers the most negative value.
  return value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
}

// Number texts use to_chars, which ignores the host's locale: "." is always the decimal point.
std::int32_t WriteDouble(char* out, double value, std::int32_t precision) {
  precision = std::clamp(precision, 0, YFormatter::kMaxPrecision);
  char* const end = out + kDoubleTextSize;
  std::to_chars_result written{};
  if (precision == 0) {
    written = std::to_chars(out, end, RoundToInt32(value));
  } else if (precision < 10) {
    // Tiny values, negative ones included, show as a plain zero rather than "-0.00".
    if (std::fabs(value) < 1e-6) value = 0.0;
    written = std::to_chars(out, end, value, std::chars_format::fixed, precision);
  } else {
    written = std::to_chars(out, end, value, std::chars_format::general, precision);
  }
  return written.ec == std::errc() ? static_cast<std::int32_t>(written.ptr - out) : 0;
}

}  // namespace

YFormatter::YFormatter(YString format) {
  if (format.IsBorrowed()) {
    Parse(format.GetBorrowedText(), format.GetLength());
  } else {
    Parse(format.GetUnits(), format.GetLength());
  }
}

template <class Unit>
void YFormatter::Parse(const Unit* format, std::int32_t length) {
  // The result is never longer than the format, so literal units go straight into its storage.
  result.Resize(length);
  char16_t* const out = result.GetWritableUnits();
  std::int32_t written = 0;
  std::int32_t i = 0;
  while (i < length) {
    const char16_t unit = Widen(format[i++]);
    if (unit == u'}') {
      // The unit after a "}" is literal; a "}" that ends the format is dropped.
      if (i < length) out[written++] = Widen(format[i++]);
      continue;
    }
    if (unit != u'{') {
      out[written++] = unit;
      continue;
    }
    if (i < length && format[i] == '{') {
      out[written++] = u'{';
      ++i;
      continue;
    }
    const std::int32_t number = ReadNumber(format, length, i, 3);
    // A placeholder numbered outside the slots is read to its end and leaves nothing.
    Slot ignored;
    Slot* slot = &ignored;
    if (number >= 0 && number < kSlotCount) {
      argumentCount = std::max(argumentCount, number + 1);
      slot = &slots[number];
      slot->position = written;
      std::uint8_t order = 0;
      for (std::int32_t k = 0; k < argumentCount; ++k) {
        if (k != number && slots[k].position == written) ++order;
      }
      slot->order = order;
    }
    for (;;) {
      if (i >= length) throw YException("Formatting string ends in an argument specification.");
      const char16_t spec = Widen(format[i++]);
      if (spec == u'}') break;
      if (spec == u'+') {
        slot->flags |= kAlwaysSign;
      } else if (spec == u'x') {
        slot->flags |= kHexadecimal;
      } else if (spec == u'.') {
        slot->precision = static_cast<std::uint8_t>(std::clamp(ReadNumber(format, length, i, 2), 0, kMaxPrecision));
      } else if (spec == u'0' || spec == u' ') {
        slot->fill = static_cast<char>(spec);
        slot->width = static_cast<std::uint8_t>(std::clamp(ReadNumber(format, length, i, 2), 0, kMaxWidth));
      }
    }
  }
  result.SetLength(written);
}

template <class Unit>
void YFormatter::Insert(const Unit* units, std::int32_t count) {
  if (nextArgument >= argumentCount) return;
  const std::int32_t s = nextArgument++;
  const Slot& slot = slots[s];
  if (slot.position < 0 || count < 1) return;
  const std::int32_t length = result.GetLength();
  const std::int32_t at = std::min(slot.position, length);
  result.Resize(length + count);
  char16_t* const target = result.GetWritableUnits();
  std::memmove(target + at + count, target + at, sizeof(char16_t) * (length - at));
  for (std::int32_t i = 0; i < count; ++i) target[at + i] = Widen(units[i]);
  result.SetLength(length + count);
  // Slots already filled lie in front; of the later ones at this same position, only those that
  // stood after this placeholder in the format move behind the inserted text.
  for (std::int32_t k = s + 1; k < argumentCount; ++k) {
    Slot& later = slots[k];
    if (later.position == slot.position ? later.order > slot.order : later.position > slot.position) {
      later.position += count;
    }
  }
}

YFormatter& YFormatter::ArgString(const YString& text) {
  if (&text == &result) return ArgString(YString(text));
  if (text.IsBorrowed()) {
    Insert(text.GetBorrowedText(), text.GetLength());
  } else {
    Insert(text.GetUnits(), text.GetLength());
  }
  return *this;
}

YFormatter& YFormatter::ArgInt(std::int64_t value) { return ArgInteger(Magnitude(value), value < 0); }

YFormatter& YFormatter::ArgUInt(std::uint64_t value) { return ArgInteger(value, false); }

YFormatter& YFormatter::ArgInteger(std::uint64_t magnitude, bool negative) {
  const Slot* slot = NextSlot();
  if (slot == nullptr) return *this;
  char16_t text[kIntegerTextSize];
  std::int32_t count = 0;
  // Zero gets no sign.
  if ((slot->flags & kAlwaysSign) != 0 && !negative && magnitude != 0) text[count++] = u'+';
  count += WriteInteger(text + count, magnitude, negative, (slot->flags & kHexadecimal) != 0 ? 16 : 10, slot->width,
                        Widen(slot->fill));
  Insert(text, count);
  return *this;
}

YFormatter& YFormatter::ArgDouble(double value) {
  const Slot* slot = NextSlot();
  if (slot == nullptr) return *this;
  char text[kDoubleTextSize + 1];
  std::int32_t count = 0;
  if ((slot->flags & kAlwaysSign) != 0 && value > 1e-10) text[count++] = '+';
  count += WriteDouble(text + count, value, slot->precision);
  Insert(text, count);
  return *this;
}

YString FormatInteger(std::int64_t value, std::int32_t base, std::int32_t width, char16_t fill) {
  char16_t text[kIntegerTextSize];
  return YString::FromUnits(text, WriteInteger(text, Magnitude(value), value < 0, base, width, fill));
}

namespace {

// The decimal digits of an index; the few below 10000 that a save spells by the hundred without the
// general writer's base, width and fill.
std::int32_t WriteIndex(char16_t* text, std::int64_t number) {
  if (number < 0 || number >= 10000) return WriteInteger(text, Magnitude(number), number < 0, 10, 0, u' ');
  const std::int32_t count = number < 10 ? 1 : number < 100 ? 2 : number < 1000 ? 3 : 4;
  for (std::int32_t i = count - 1; i >= 0; --i, number /= 10) text[i] = static_cast<char16_t>(u'0' + number % 10);
  return count;
}

}  // namespace

YString NumberedText(const YString& prefix, std::int64_t number) {
  char16_t digits[kIntegerTextSize];
  const std::int32_t count = WriteIndex(digits, number);
  const std::int32_t length = prefix.GetLength();
  // A save spells hundreds of numbered keys: a short one is put together once, on the stack.
  if (length + count <= YString::kInlineLimit) {
    char16_t units[YString::kInlineLimit];
    if (const char* bytes = prefix.GetBorrowedText()) {
      for (std::int32_t i = 0; i < length; ++i) units[i] = static_cast<unsigned char>(bytes[i]);
    } else {
      std::memcpy(units, prefix.GetUnits(), sizeof(char16_t) * static_cast<std::size_t>(length));
    }
    for (std::int32_t i = 0; i < count; ++i) units[length + i] = digits[i];
    return YString::FromUnits(units, length + count);
  }
  YString text = prefix;
  text.Append(YString::FromUnits(digits, count));
  return text;
}

YString FormatDouble(double value, std::int32_t precision) {
  char text[kDoubleTextSize + 1];
  text[WriteDouble(text, value, precision)] = 0;
  return YString::FromLatin1(text);
}

std::int32_t HexDigitValue(char16_t unit) {
  if (unit >= u'0' && unit <= u'9') return unit - u'0';
  if (unit >= u'A' && unit <= u'F') return unit - u'A' + 10;
  if (unit >= u'a' && unit <= u'f') return unit - u'a' + 10;
  throw YException("Invalid character to be converted to a number.");
}

YFormatter& YFormatter::ArgSize(YSize size) {
  return ArgString(YFormatter(YString::Literal("{0.6},{1.6}")).ArgInt(size.width).ArgInt(size.height).GetResult());
}

// An exception raised with a formatted message; built here so the exception needs only the string.
YException::YException(const YString& context, const YFormatter& message, std::int32_t code)
    : YException(context, message.GetResult(), code) {}

YException::YException(const YFormatter& message, std::int32_t code) : YException(YString(), message, code) {}
