/*
 * Converts attribute text into numbers, bytes and colours without ever reporting an error. The
 * parsers stop at the first character that does not belong, so "12px" reads as 12 and text without
 * digits as 0.
 */
#include "gui/controls/richtext/RichTextAttributes.h"

#include <algorithm>
#include <limits>

#include "foundation/graphics/YColor.h"
#include "storage/tree/YXMLAttribute.h"

namespace RichTextAttributes {

bool NameIs(const YXMLAttribute& attribute, const char* name) {
  // The names asked for are lower-case ASCII.
  const YShortString& text = attribute.GetName().GetText();
  std::int32_t i = 0;
  for (; name[i] != 0; ++i) {
    if (i >= text.GetLength()) return false;
    char16_t unit = text[i];
    // Only the attribute's letters are folded, so a name asked for with capitals would never
    // match.
    if (unit >= u'A' && unit <= u'Z') unit = static_cast<char16_t>(unit + 32);
    if (unit != static_cast<unsigned char>(name[i])) return false;
  }
  return i == text.GetLength();
}

YString Text(const YXMLAttribute& attribute) { return attribute.GetValue().AsString(); }

std::int32_t Decimal(const YString& text) {
  std::int32_t i = 0;
  const bool negative = text.GetLength() > 0 && text[0] == u'-';
  if (negative) ++i;
  std::int64_t value = 0;
  // The limit is one above the int32 maximum so that the minimum, -2147483648, can still be
  // reached after negation; the clamp brings the positive case back down. Capping at each digit
  // keeps long input from overflowing 64 bits.
  constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
  for (; i < text.GetLength() && text[i] >= u'0' && text[i] <= u'9'; ++i)
    value = std::min<std::int64_t>(value * 10 + (text[i] - u'0'), kLimit);
  if (negative) value = -value;
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

std::int16_t Decimal16(const YString& text) {
  return static_cast<std::int16_t>(std::clamp<std::int32_t>(Decimal(text), std::numeric_limits<std::int16_t>::min(),
                                                            std::numeric_limits<std::int16_t>::max()));
}

std::uint8_t HexByte(const YString& text) {
  std::int32_t i = 0;
  const bool negative = text.GetLength() > 0 && text[0] == u'-';
  if (negative) ++i;
  std::uint32_t value = 0;
  for (; i < text.GetLength(); ++i) {
    const char16_t c = text[i];
    std::uint32_t digit = 0;
    if (c >= u'0' && c <= u'9') {
      digit = c - u'0';
    } else if (c >= u'a' && c <= u'f') {
      digit = c - u'a' + 10;
    } else if (c >= u'A' && c <= u'F') {
      digit = c - u'A' + 10;
    } else {
      break;
    }
    // Only the last two digits survive: "1F0" gives F0, which is 240.
    value = (value << 4 | digit) & 0xFFu;
  }
  // Negation wraps within the byte, so "-1" gives 255.
  return static_cast<std::uint8_t>(negative ? 0u - value : value);
}

std::uint32_t Color(const YString& text) { return HexToColor(text).ToARGB(); }

}  // namespace RichTextAttributes
