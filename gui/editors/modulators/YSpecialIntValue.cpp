/*
 * Gives a bounded integer its range, steps and special word; the constructor sets the range before
 * calling Rebind, which clamps against it.
 */
#include "gui/editors/modulators/YSpecialIntValue.h"

#include <algorithm>

YSpecialIntValue::YSpecialIntValue(std::int32_t& variable, std::int32_t special, const YString& text,
                                   std::int32_t min, std::int32_t max)
    : YIntValue(variable), SpecialValue(special), SpecialText(text) {
  Key = "value";
  Min = min;
  Max = std::max(min, max);
  // Taken in 64 bits, as Max - Min can overflow 32; 0 to 20000 gives Inc 5 and MaxInc 50.
  const std::int64_t span = static_cast<std::int64_t>(Max) - Min;
  Inc = static_cast<std::int32_t>(std::max<std::int64_t>(1, span / 4000));
  MaxInc = 10 * Inc;
  Rebind(variable);
}

void YSpecialIntValue::Rebind(std::int32_t& variable) {
  Target = &variable;
  Default = variable;
  if (variable < Min || variable > Max) Assign(std::clamp(variable, Min, Max));
}

YString YSpecialIntValue::TextOf(std::int32_t value) const {
  return value == SpecialValue ? SpecialText : YIntValue::TextOf(value);
}
