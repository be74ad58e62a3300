#include "modulation/parameters/YPowerOfTwoParameter.h"

#include <bit>

#include "plugin/parameters/YIntParameterMembers.h"

template class YIntParameterOf<YPowerOfTwoValue>;

double YPowerOfTwoParameter::ParseNormalized(const YString& text) const {
  // Saturated at the 32-bit range, so a huge number gives at most exponent 31 before the range.
  const std::int32_t number = ReadSaturatedInteger(text);
  const std::int32_t exponent = number > 1 ? std::bit_width(static_cast<std::uint32_t>(number)) - 1 : number;
  return Value.ToNormalized(exponent);
}
