#include "values/YPowerOfTwoValue.h"

#include <bit>
#include <cmath>

#include "foundation/math/Rounding.h"
#include "foundation/text/YFormatter.h"

YString YPowerOfTwoValue::GetTextForNormalized(double x) const {
  return TextOf(RoundToInt32(Min + (static_cast<double>(Max) - Min) * x));
}

YString YPowerOfTwoValue::TextOf(std::int32_t exponent) const {
  // Powers that fit a 64-bit integer print exactly; any other exponent only reaches here from a
  // range nobody uses, and prints in general notation.
  if (exponent >= 0 && exponent <= 62) return FormatInteger(std::int64_t{1} << exponent, 10, 0, u' ');
  return FormatDouble(std::ldexp(1.0, exponent), 10);
}

bool YPowerOfTwoValue::ParseFormatted(const YString& text, std::int32_t& exponent) const {
  const std::int32_t number = ReadSaturatedInteger(text);
  exponent = number >= 2 ? std::bit_width(static_cast<std::uint32_t>(number)) - 1 : 0;
  return true;
}
