#pragma once

#include <cstdint>

#include "foundation/text/YString.h"

// Number texts of the short strings that variants hold. They are the texts of FormatDouble and
// FormatInteger, stored inline up to 23 units and in a heap block beyond.

// digits 0: rounded to an integer (ties to even, -2147483648 outside the 32-bit range); 1 to 9:
// fixed notation with that many decimals, magnitudes below 1e-6 as 0; 10 to 99: general notation
// with that many significant digits.
void ShortStringFromDouble(YShortString& target, double x, std::int32_t digits);
// Digits in base 2 to 16, fill units in front up to width, "-" in front of the fill.
void ShortStringFromInteger(YShortString& target, std::int64_t value, std::int32_t base, std::int32_t width,
                            char16_t fill);
// StringToDouble for a short string: "C" locale, ',' read as the decimal point, 0 without a number.
double ShortStringToDouble(const YShortString& text);
