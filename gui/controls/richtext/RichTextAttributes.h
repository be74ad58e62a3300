#pragma once

#include <cstdint>

#include "foundation/text/YString.h"

class YXMLAttribute;

// Reading the values of mark-up attributes. Mark-up comes from stored settings too, so numbers
// saturate instead of overflowing.
namespace RichTextAttributes {

bool NameIs(const YXMLAttribute& attribute, const char* name);
YString Text(const YXMLAttribute& attribute);
// Leading decimal digits with an optional '-', saturated to the int32 range; 0 without digits.
std::int32_t Decimal(const YString& text);
// Decimal saturated to int16, for paddings, borders and gaps.
std::int16_t Decimal16(const YString& text);
// Leading hexadecimal digits with an optional '-', kept modulo 256 ("50" is 80).
std::uint8_t HexByte(const YString& text);
// HexToColor's colour word.
std::uint32_t Color(const YString& text);

}  // namespace RichTextAttributes
