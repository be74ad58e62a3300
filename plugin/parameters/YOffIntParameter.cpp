/*
 * Shows OffText for the lowest value and the zero position, and compiles the integer parameter for
 * this value type.
 */
#include "plugin/parameters/YOffIntParameter.h"

#include "plugin/parameters/YIntParameterMembers.h"

template class YIntParameterOf<YOffIntValue>;

YString YOffIntValue::GetFormattedText() const {
  return Get() > Min ? YIntValue::GetFormattedText() : OffText;
}

YString YOffIntValue::GetTextForNormalized(double x) const {
  return x > 1e-10 ? YIntValue::GetTextForNormalized(x) : OffText;
}
