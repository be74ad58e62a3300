/*
 * Forwards to the shared number formatting and parsing functions, so short strings follow the same
 * rules; the two writers replace the target's previous text.
 */
#include "foundation/text/ShortStringNumbers.h"

#include "foundation/text/YFormatter.h"

void ShortStringFromDouble(YShortString& target, double x, std::int32_t digits) { target = FormatDouble(x, digits); }

void ShortStringFromInteger(YShortString& target, std::int64_t value, std::int32_t base, std::int32_t width,
                            char16_t fill) {
  target = FormatInteger(value, base, width, fill);
}

double ShortStringToDouble(const YShortString& text) { return StringToDouble(text); }
